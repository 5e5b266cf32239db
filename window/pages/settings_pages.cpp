// Makes the settings page of a page index.
#include "window/pages/settings_pages.h"

namespace corvale {

// Maps a page index to its page type and hands that page only its own part of the record, so pages
// never see each other's fields.
std::unique_ptr<CPropertyPage> CreateSettingsPage(int index, SettingsRecord& record) {
    // A new page index needs its own case here; without one, this returns nullptr for it.
    switch (index) {
    case kPageGeneral:
        return std::make_unique<CPageGeneral>(record.general);
    case kPageNetwork:
        return std::make_unique<CPageNetwork>(record.network);
    case kPageCrypto:
        return std::make_unique<CPageCrypto>(record.crypto);
    case kPageUser:
        return std::make_unique<CPageUser>(record.user);
    case kPagePublicKey:
        return std::make_unique<CPagePublicKey>(record.publicKey);
    case kPageTunneling:
        return std::make_unique<CPageTunneling>(record.tunneling);
    case kPageAuthentication:
        return std::make_unique<CPageAuthentication>(record.authentication);
    case kPageHostRestrictions:
        return std::make_unique<CPageHostRestrictions>(record.hostRestrictions);
    case kPageUserRestrictions:
        return std::make_unique<CPageUserRestrictions>(record.userRestrictions);
    case kPageSFTP:
        return std::make_unique<CPageSFTP>(record.sftp);
    // Covers every int not listed, negatives included.
    default:
        return nullptr;
    }
}

}  // namespace corvale
