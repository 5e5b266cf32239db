// Which configuration key each value control of the settings pages edits:
// shown as the control's tooltip so an administrator can map a control to
// its line in sshd2_config.
#pragma once

#include <cstddef>

namespace corvale::resources {

struct ControlKey {
    int templateId;
    int controlId;
    const char* key;
};

// Every value control's key, pages in page order; nullptr-free.
const ControlKey* ControlKeyTable(std::size_t& count);

// The key control `controlId` of template `templateId` edits, or nullptr.
const char* FindControlKey(int templateId, int controlId);

}  // namespace corvale::resources
