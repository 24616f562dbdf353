// The table of messages: one row per code, in the order of the codes, with texts whose numbers
// the writers can fill in.
#include "support/MessageTable.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace quenmar::platform;

// The printf conversions of a format, in order ("dd" for two indexes, "ddf" with a value).
std::string Conversions(const std::string& format) {
    std::string kinds;
    for (std::size_t k = 0; k + 1 < format.size(); ++k) {
        if (format[k] == '%') {
            const std::size_t end = format.find_first_of("dfg", k + 1);
            kinds += format[end] == 'd' ? 'd' : 'f';
            k = end;
        }
    }
    return kinds;
}

TEST(MessageTable, OneRowPerCodeInOrder) {
    std::set<std::string> names;
    for (std::size_t k = 0; k < MessageEntryCount(); ++k) {
        const MessageEntry& entry = MessageEntries()[k];
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(static_cast<std::size_t>(entry.code), k + 1);
        EXPECT_EQ(FindMessageEntry(entry.code), &entry);
        EXPECT_TRUE(names.insert(entry.name).second);
        const std::string legacy = WideToUtf8(entry.legacy_text);
        // The English text takes the same arguments as the legacy one.
        EXPECT_EQ(Conversions(legacy), Conversions(entry.english_text));
        for (const char c : std::string(entry.english_text) + entry.meaning + entry.action) {
            EXPECT_GT(c, 0) << "English texts are ASCII";
        }
        const qe_message_info* info = FindMessageInfo(entry.code);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->legacy_text, legacy);
        EXPECT_STREQ(info->english_text, entry.english_text);
    }
    EXPECT_EQ(MessageEntryCount(), std::size_t(QE_MESSAGE_INSTRUCTION_SET_CAP_VALUE_IGNORED));
    EXPECT_EQ(FindMessageEntry(QE_MESSAGE_NONE), nullptr);
    EXPECT_EQ(FindMessageInfo(static_cast<qe_message_code>(MessageEntryCount() + 1)), nullptr);
    EXPECT_EQ(FindMessageInfo(static_cast<qe_message_code>(-1)), nullptr);
}

} // namespace
