/*
 * Checks the two built-in configuration texts and the template's placeholders. Each text must be
 * its three segments joined, have fixed byte counts, end every line in CR-LF and hold only
 * printable ASCII otherwise. The template's caret-delimited names must match the expected list in
 * order. Filling its value placeholders with the listed defaults must give the defaults text byte
 * for byte, and each setting line must start its value at column 41.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "document/texts.h"
#include "tests/support/case_names.h"

namespace corvale {
namespace {

// One row per built-in text: the accessor to call, the segments that must join to it, and the
// expected total and per-segment byte counts.
struct TextCase {
    const char* label;
    const std::string& (*text)();
    const std::array<std::string_view, 3>* segments;
    std::size_t size;
    std::array<std::size_t, 3> segmentSizes;
};

// Lets gtest name the row by its label instead of printing its fields.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.label;
}

class BuiltInText : public ::testing::TestWithParam<TextCase> {};

TEST_P(BuiltInText, HasItsSizeLinesAndCharacterSet) {
    const TextCase& c = GetParam();
    const std::string& text = c.text();
    EXPECT_EQ(text.size(), c.size);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((*c.segments)[i].size(), c.segmentSizes[i]) << "segment " << i;
    // Joining the segments in order must give the text, so no byte is lost or added at a segment
    // boundary.
    EXPECT_EQ(std::string((*c.segments)[0]) + std::string((*c.segments)[1]) +
                  std::string((*c.segments)[2]),
              text);

    // Equal LF and CR counts, with the pairing checks below, mean every line end is exactly one
    // CR-LF.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 106);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 106);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c8 = static_cast<unsigned char>(text[i]);
        if (c8 == '\r') {
            // ASSERT stops at the first bad byte, so a broken text reports one position rather
            // than thousands.
            ASSERT_EQ(text[i + 1], '\n') << "CR without LF at " << i;
        } else if (c8 == '\n') {
            ASSERT_EQ(text[i - 1], '\r') << "LF without CR at " << i;
        } else {
            ASSERT_TRUE(c8 >= 0x20 && c8 <= 0x7E) << "byte " << int(c8) << " at " << i;
        }
    }
}

// The segment sizes add up to the totals: 1988+1946+1455 = 5389 and 1820+1636+1230 = 4686.
INSTANTIATE_TEST_SUITE_P(
    Texts, BuiltInText,
    ::testing::Values(
        TextCase{"Template", &TemplateText, &kTemplateSegments, 5389, {1988, 1946, 1455}},
        TextCase{"Defaults", &DefaultsText, &kDefaultsSegments, 4686, {1820, 1636, 1230}}),
    testing::CaseLabel());

// Collects the text between successive pairs of carets, so "x ^port^ y ^macs^" gives port, then
// macs.
std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> names;
    std::size_t pos = 0;
    while ((pos = text.find('^', pos)) != std::string::npos) {
        std::size_t end = text.find('^', pos + 1);
        EXPECT_NE(end, std::string::npos);
        names.push_back(text.substr(pos + 1, end - pos - 1));
        // Searching resumes after the closing caret, so the text between two placeholders is never
        // read as a name.
        pos = end + 1;
    }
    return names;
}

// Seven of these start with comment_; the other 37 take a value each.
const std::vector<std::string> kExpectedPlaceholders = {
    "max_connections",
    "event_log_filter",
    "idle_timeout",
    "banner_message_file",
    "terminal_provider",
    "port",
    "listen_address",
    "require_reverse_mapping",
    "max_broadcasts_per_second",
    "no_delay",
    "keep_alive",
    "ciphers",
    "macs",
    "rekey_interval_seconds",
    "login_grace_time",
    "permit_empty_passwords",
    "user_config_directory",
    "authorization_file",
    "private_window_station",
    "host_key_file",
    "public_host_key_file",
    "random_seed_file",
    "allow_tcp_forwarding",
    "comment_allow_tcp_forwarding_for_users",
    "allow_tcp_forwarding_for_users",
    "comment_deny_tcp_forwarding_for_users",
    "deny_tcp_forwarding_for_users",
    "password_guesses",
    "allowed_authentications",
    "required_authentications",
    "comment_allow_hosts",
    "allow_hosts",
    "comment_deny_hosts",
    "deny_hosts",
    "comment_allow_users",
    "allow_users",
    "comment_deny_users",
    "deny_users",
    "permit_root_login",
    "permit_user_terminal",
    "subsystem-sftp",
    "user_sftp_directory",
    "comment_allow_full_sftp",
    "allow_full_sftp",
};

TEST(TemplateText, HoldsTheFortyFourPlaceholdersInOrder) {
    EXPECT_EQ(Placeholders(TemplateText()), kExpectedPlaceholders);
    // The defaults text is the template already filled, so it holds no caret at all.
    EXPECT_EQ(std::count(DefaultsText().begin(), DefaultsText().end(), '^'), 0);
}

// Default of each value placeholder, in template order.
const std::vector<std::string> kDefaults = {
    "0",
    "warning,error",
    "0",
    "",
    "cmd.exe",
    "22",
    "0.0.0.0",
    "no",
    "0",
    "yes",
    "yes",
    "AnyCipher",
    "AnyMAC",
    "0",
    "600",
    "yes",
    "\"%D/.ssh2\"",
    "authorization",
    "yes",
    "hostkey",
    "hostkey.pub",
    "server_random_seed",
    "no",
    "",
    "",
    "3",
    "password",
    "password",
    "",
    "",
    "",
    "",
    "yes",
    "yes",
    "sftp_server2.exe",
    "\"C:/\"",
    "",
};

TEST(TemplateText, FilledWithTheDefaultsIsTheDefaultsText) {
    std::string filled;
    const std::string& text = TemplateText();
    std::size_t pos = 0, next = 0, value = 0;
    while ((next = text.find('^', pos)) != std::string::npos) {
        filled += text.substr(pos, next - pos);
        std::size_t end = text.find('^', next + 1);
        std::string name = text.substr(next + 1, end - next - 1);
        // rfind from position 0 can only match at the start, so this is a prefix test; comment_
        // markers add nothing here.
        if (name.rfind("comment_", 0) != 0)
            filled += kDefaults.at(value++);
        pos = end + 1;
    }
    filled += text.substr(pos);
    EXPECT_EQ(value, kDefaults.size());
    EXPECT_EQ(filled, DefaultsText());
}

TEST(TemplateText, SettingValuesStartAtColumnFortyOne) {
    const std::string& text = TemplateText();
    std::regex comment("^\\^comment_[a-z_]+\\^");
    std::size_t pos = 0;
    int settingLines = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        std::string line = std::regex_replace(text.substr(pos, end - pos), comment, "");
        pos = end + 2;
        // Eight spaces and then a non-space pick out setting lines; deeper-indented lines are not
        // counted.
        if (line.rfind("        ", 0) == 0 && line.size() > 8 && line[8] != ' ') {
            ++settingLines;
            EXPECT_EQ(line[40], '^') << line;
            EXPECT_EQ(line[39], ' ') << line;
        }
        EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
    }
    // 44 placeholders less the seven comment_ markers leave 37, one per setting line.
    EXPECT_EQ(settingLines, 37);
}

}  // namespace
}  // namespace corvale
