// The writer: rendering the settings record through the template
// (render.h) and saving it as a new sshd2_config with a backup (save.h).
// The window includes this one header.
#pragma once

#include "document/render.h"
#include "document/save.h"
