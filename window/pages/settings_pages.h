// The ten settings pages, in page order.
#pragma once

#include "window/pages/page_authentication.h"
#include "window/pages/page_crypto.h"
#include "window/pages/page_general.h"
#include "window/pages/page_host_restrictions.h"
#include "window/pages/page_network.h"
#include "window/pages/page_public_key.h"
#include "window/pages/page_sftp.h"
#include "window/pages/page_tunneling.h"
#include "window/pages/page_user.h"
#include "window/pages/page_user_restrictions.h"

#include <memory>

namespace corvale {

// The page at `index`, showing its part of `record` (which must outlive it);
// nullptr for an index out of range.
std::unique_ptr<CPropertyPage> CreateSettingsPage(int index, SettingsRecord& record);

}  // namespace corvale
