#include "platform/core/app_title.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// ASCII's case rules: enough to tell which characters are lowered.
std::u16string ascii_lower(std::u16string_view text) {
    std::u16string lowered(text);
    for (char16_t& c : lowered) {
        // Arithmetic on char16_t yields an int, hence the cast. Surrogate halves lie outside A to
        // Z and pass unchanged.
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return lowered;
}

TEST(AppTitle, FileNameUpToItsFirstDotFirstCharacterAsItIs) {
    const struct {
        std::u16string path;
        std::u16string separators;
        std::u16string title;
    } cases[] = {
        {u"/usr/bin/korvane", u"/", u"korvane"},
        {u"/opt/KORVANE", u"/", u"Korvane"},
        {u"/home/u/My.Calc.Tool.bin", u"/", u"My"},
        {u"/home/u.v/Calc", u"/", u"Calc"},
        {u"/tmp/.Hidden", u"/", u""},
        {u"/tmp/", u"/", u""},
        {u"", u"/", u""},
        {u"Korvane.exe", u"/", u"Korvane"},
        {u"K", u"/", u"K"},
        {u"/opt/A\\B", u"/", u"A\\b"},
        {u"C:\\Program Files\\Korvane\\korvane.exe", u"\\/", u"korvane"},
        {u"C:\\Games\\KORVANE.Setup.EXE", u"\\/", u"Korvane"},
        {u"C:\\dir.with.dots\\calc", u"\\/", u"calc"},
        {u"Z:/home/user/build/KORVANE.exe", u"\\/", u"Korvane"},
        // A first character outside the Basic Multilingual Plane stays whole.
        {u"/opt/\U0001D400BC", u"/", u"\U0001D400bc"},
        {u"/opt/\U0001D400", u"/", u"\U0001D400"},
        // Half a pair alone, as a Windows file name may hold, is a character of its own.
        {u"C:\\\xD835", u"\\/", u"\xD835"},
        {u"C:\\\xD835"
         u"AB",
         u"\\/",
         u"\xD835"
         u"ab"},
        {u"C:\\\xDC00"
         u"AB",
         u"\\/",
         u"\xDC00"
         u"ab"},
    };
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(title_from_path(c.path, c.separators, ascii_lower), c.title) << "row " << row;
        ++row;
    }
}

}  // namespace
