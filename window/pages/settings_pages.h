// The ten settings pages, in page order.
#pragma once

#include "page_authentication.h"
#include "page_crypto.h"
#include "page_general.h"
#include "page_host_restrictions.h"
#include "page_network.h"
#include "page_public_key.h"
#include "page_sftp.h"
#include "page_tunneling.h"
#include "page_user.h"
#include "page_user_restrictions.h"

#include <memory>

namespace corvale {

// The page at `index`, showing its part of `record` (which must outlive it);
// nullptr for an index out of range.
std::unique_ptr<CPropertyPage> CreateSettingsPage(int index, SettingsRecord& record);

}  // namespace corvale
