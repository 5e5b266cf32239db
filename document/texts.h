// The built-in configuration texts: a complete sshd2_config with every
// default filled in, and the layout every saved sshd2_config is written from.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace corvale {

// The three pieces each text is written in, first piece first.
extern const std::array<std::string_view, 3> kTemplateSegments;
extern const std::array<std::string_view, 3> kDefaultsSegments;

// The whole texts: 106 lines each, ASCII, every line ended by CR LF.
// TemplateText holds "^name^" placeholders where the values go.
const std::string& TemplateText();
const std::string& DefaultsText();

}  // namespace corvale
