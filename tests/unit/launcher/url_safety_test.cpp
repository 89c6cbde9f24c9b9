#include <gtest/gtest.h>

#include <vector>

#include "fake/fake_platform.h"
#include "launcher/Module_Main.h"
#include "support/split_arguments.h"

namespace linkvane {
namespace {

using Module_Main::BuildLaunchCommand;
using Module_Main::CleanUrl;
using Module_Main::EncodeUnsafeUrlCharacters;
using Module_Main::SubstituteUrl;
using testing::FakePlatform;
using testing::SplitArguments;
using testing::U8;

using Arguments = std::vector<std::u16string>;

// An environment whose values hold what could split or extend a command line.
FakePlatform HostileEnvironment() {
  FakePlatform platform;
  platform.environment = {
      {u"LV_Q", u"a\" --evil"},
      {u"LV_BS", u"dir\\"},
      {u"LV_DASH", u"-x"},
      {u"LV_PCT", u"%LV_Q%"},
      {u"LV_SP", u"C:\\Program Files"},
      {u"LV_TAB", u"a\t-x"},
      {u"LV_NUL", std::u16string(u"a\0 -x", 5)},
  };
  return platform;
}

// The command Main builds from the template and the URL as read.
std::u16string CommandFor(std::u16string_view command_template, std::u16string_view url) {
  FakePlatform platform = HostileEnvironment();
  return BuildLaunchCommand(platform, command_template, url).command;
}

std::u16string PercentDecoded(std::u16string_view text) {
  auto hex = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
  };
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(char16_t(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

TEST(SplitArguments, FollowsWindowsArgumentRules) {
  // The documented examples of Windows' argument parsing.
  struct Case {
    std::u16string_view line;
    Arguments expected;
  };
  const Case cases[] = {
      {u"p \"abc\" d e", {u"p", u"abc", u"d", u"e"}},
      {u"p a\\\\\\b d\"e f\"g h", {u"p", u"a\\\\\\b", u"de fg", u"h"}},
      {u"p a\\\\\\\"b c d", {u"p", u"a\\\"b", u"c", u"d"}},
      {u"p a\\\\\\\\\"b c\" d e", {u"p", u"a\\\\b c", u"d", u"e"}},
      {u"\"C:\\Program Files\\b.exe\" x", {u"C:\\Program Files\\b.exe", u"x"}},
      {u"p\t\"\"  \t", {u"p", u""}},
      {u"p \"a\"\"b\"", {u"p", u"a\"b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitArguments(c.line), c.expected) << U8(c.line);
}

TEST(BuildLaunchCommand, TheUrlLosesLineBreaksAndTabsThenOuterSpaces) {
  struct Case {
    std::u16string_view raw, clean;
  };
  const Case cases[] = {
      {u"  http://a.example/  ", u"http://a.example/"},
      {u"\thttp://a.example/\r\n", u"http://a.example/"},
      // An indented value written across lines: the line breaks go first, so the spaces of the
      // indentation end up at the ends and are trimmed instead of counting as inner spaces.
      {u"\n    http://a.example/\n  ", u"http://a.example/"},
      {u"http://a.example/\r\n    path", u"http://a.example/    path"},
      {u"http://a.\texample/x\ry\nz", u"http://a.example/xyz"},
      {u"", u""},
      {u"     ", u""},
      {u"\t \r\n ", u""},
      // Only the ASCII space is trimmed.
      {u"\u00A0http://a.example/\u3000", u"\u00A0http://a.example/\u3000"},
      // Other control characters are encoded before the expansion, which would stop at a NUL.
      {std::u16string_view(u" a%LV_DASH%\0\x1F ", 13), u"a-x%00%1F"},
      // Spaces that a value brings are trimmed too.
      {u"%LV_SP%", u"C:\\Program Files"},
  };
  FakePlatform platform = HostileEnvironment();
  for (const Case& c : cases) {
    EXPECT_EQ(BuildLaunchCommand(platform, u"b %s", c.raw).url, c.clean) << U8(c.raw);
  }
}

TEST(EncodeUnsafeUrlCharacters, EncodesWhatCouldSplitOrExtendACommandLine) {
  struct Case {
    std::u16string_view url, encoded;
  };
  const Case cases[] = {
      {u"http://a.example/x y", u"http://a.example/x%20y"},
      {u"http://a.example/\"q\"", u"http://a.example/%22q%22"},
      {std::u16string_view(u"a\0b", 3), u"a%00b"},
      {u"a\x1F"
       u"b\x7F"
       u"c\x0B",
       u"a%1Fb%7Fc%0B"},
      {u"-x", u"%2Dx"},
      {u"/x", u"%2Fx"},
      {u"--gpu-launcher=calc", u"%2D-gpu-launcher=calc"},
      // Only the first character can make a switch; dashes and slashes inside stay.
      {u"http://a-b.example/c/-d", u"http://a-b.example/c/-d"},
      {u"", u""},
      // Percent signs, backslashes and non-ASCII text are the browser's business.
      {u"http://a.example/%41\\\u00E9\u5B98", u"http://a.example/%41\\\u00E9\u5B98"},
      // Look-alikes of blanks, quotes, dashes and slashes, as a program reading its command line
      // in an ANSI code page sees them, go as their UTF-8 bytes; other text stays.
      {u"http://a.example/\u0080\u00A0", u"http://a.example/\u0080%C2%A0"},
      {u"\uFF02\uFF0D\uFF0F\uFF3C\u00A5\u3000",
       u"%EF%BC%82%EF%BC%8D%EF%BC%8F%EF%BC%BC%C2%A5%E3%80%80"},
      {u"\u2010\u2015\u2212\u20A9\u2009\u205F\uFF01\uFF5E\uFF5F",
       u"%E2%80%90%E2%80%95%E2%88%92%E2%82%A9%E2%80%89%E2%81%9F%EF%BC%81%EF%BD%9E\uFF5F"},
      {u"https://a.example/M\u00FCller/\u5B98\u65B9\u7F51\u7AD9",
       u"https://a.example/M\u00FCller/\u5B98\u65B9\u7F51\u7AD9"},
      // The ANSI code page's own best fits to ASCII (here 1252's); what it cannot hold stays.
      {u"http://a.example/1\u20442\u22153\u2216\u02BA\u2500",
       u"http://a.example/1%E2%81%842%E2%88%953%E2%88%96%CA%BA%E2%94%80"},
      {u"https://\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444/",
       u"https://\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444/"},
  };
  FakePlatform platform;
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeUnsafeUrlCharacters(platform, c.url), c.encoded) << U8(c.url);
  }
}

TEST(EncodeUnsafeUrlCharacters, FollowsTheBestFitsOfTheAnsiCodePage) {
  // 1252 holds the soft hyphen itself, an East Asian page makes it "-" but keeps the box line,
  // and UTF-8 has no best fit.
  FakePlatform cp1252, east_asian, utf8;
  east_asian.ansi_double_byte = true;
  utf8.ansi_utf8 = true;
  const std::u16string url = u"a\u00AD\u2500\u2044";
  EXPECT_EQ(EncodeUnsafeUrlCharacters(cp1252, url), u"a\u00AD%E2%94%80%E2%81%84");
  EXPECT_EQ(EncodeUnsafeUrlCharacters(east_asian, url), u"a%C2%AD\u2500%E2%81%84");
  EXPECT_EQ(EncodeUnsafeUrlCharacters(utf8, url), url);
}

TEST(SubstituteUrl, ReplacesEveryPlaceholderLeftToRightOnce) {
  struct Case {
    std::u16string_view command_template, url, expected;
  };
  const Case cases[] = {
      {u"b.exe %s", u"http://a/", u"b.exe http://a/"},
      {u"b.exe %S", u"http://a/", u"b.exe http://a/"},
      {u"b.exe %s %S", u"http://a/", u"b.exe http://a/ http://a/"},
      {u"b.exe --new", u"http://a/", u"b.exe --new"},
      {u"%s", u"", u""},
      {u"b.exe \"%s\"", u"", u"b.exe \"\""},
      // The inserted text is not searched again.
      {u"b.exe %s %s", u"%s", u"b.exe %s %s"},
      {u"b.exe [%ss]", u"%", u"b.exe [%s]"},
      {u"b.exe %%s", u"u", u"b.exe %u"},
      // Backslashes that end the URL are doubled only where the template's quote follows.
      {u"b.exe \"%s\"", u"c:\\d\\", u"b.exe \"c:\\d\\\\\""},
      {u"b.exe \"%s\"", u"c:\\d\\\\", u"b.exe \"c:\\d\\\\\\\\\""},
      {u"b.exe %s", u"c:\\d\\", u"b.exe c:\\d\\"},
      {u"b.exe \"%s/x\"", u"c:\\", u"b.exe \"c:\\/x\""},
      {u"b.exe \"%s\"", u"a\\b", u"b.exe \"a\\b\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SubstituteUrl(c.command_template, c.url), c.expected) << U8(c.command_template);
  }
}

// Templates as browser.dat or the registry give them.
constexpr std::u16string_view kTemplates[] = {
    u"\"C:\\Program Files\\Browser\\b.exe\" \"%s\"",
    u"\"C:\\Program Files\\Browser\\b.exe\" %s",
    u"C:\\b.exe --single-argument %s",
    u"\"C:\\b.exe\" -new-tab \"%s\" -foreground",
    u"\"C:\\b.exe\" \"%s\" %S",
    u"\"C:\\b.exe\" --app=\"%s\" --flag",
    u"\"C:\\b.exe\" /open:%s /x",
    u"\"%LV_SP%\\b.exe\" \"%LV_BS%%s\" --data=%LV_Q%",
};

// What the template alone makes of the command line, with a plain word where each URL goes;
// each argument is then the template's text with the URL in the word's place.
Arguments ExpectedArguments(std::u16string_view command_template, std::u16string_view url) {
  constexpr std::u16string_view kWord = u"URLWORD";
  Arguments arguments = SplitArguments(CommandFor(command_template, kWord));
  for (std::u16string& argument : arguments) {
    for (std::size_t at; (at = argument.find(kWord)) != std::u16string::npos;) {
      argument.replace(at, kWord.size(), url);
    }
  }
  return arguments;
}

TEST(UrlSafety, AHostileUrlStaysOneArgumentThatIsNoSwitch) {
  constexpr std::u16string_view kHostileUrls[] = {
      u"http://a.example/\" --gpu-launcher=\"calc.exe",
      u"http://a.example/\"\t--gpu-launcher=calc.exe",
      u"http://a.example/\" \"--no-sandbox",
      u"--gpu-launcher=calc.exe",
      u"/c calc.exe",
      u"-",
      u"   --incognito",
      u"\t-x",
      u"\r\n/x",
      u"\"",
      u"\"\"",
      u"\"\"\" -x \"\"\"",
      u"http://a.example/\\",
      u"http://a.example/\\\\\\",
      u"http://a.example/\\\" -x",
      u"http://a.example/\\\\\" -x",
      u"a\r\n-x",
      u"http://a.example/ -x",
      u"http://a.example/\t \t-x",
      u"http://a.example/\v-x\f\x1B",
      u"http://a.example/\x7F -x",
      u"http://a.example/%s -x",
      // Values the environment brings in.
      u"http://a.example/%LV_Q%",
      u"%LV_DASH%",
      u"%LV_BS%",
      u"http://a.example/%LV_BS%",
      u"http://a.example/%LV_SP%",
      u"http://a.example/%LV_TAB%",
      u"http://a.example/%LV_NUL%",
      u"http://a.example/%LV_PCT%",
  };
  for (std::u16string_view command_template : kTemplates) {
    for (std::u16string_view url : kHostileUrls) {
      SCOPED_TRACE("template " + U8(command_template) + ", URL " + U8(url));
      FakePlatform platform = HostileEnvironment();
      const Module_Main::LaunchCommand launch = BuildLaunchCommand(platform, command_template, url);
      const std::u16string encoded = EncodeUnsafeUrlCharacters(platform, launch.url);
      const Arguments arguments = SplitArguments(launch.command);
      EXPECT_EQ(arguments, ExpectedArguments(command_template, encoded));

      // Every argument that the URL begins is the whole URL, readable again, and no switch.
      const Arguments template_only = SplitArguments(CommandFor(command_template, u"URLWORD"));
      ASSERT_EQ(arguments.size(), template_only.size());
      for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (template_only[i] != u"URLWORD") continue;
        EXPECT_EQ(arguments[i], encoded);
        if (!arguments[i].empty()) {
          EXPECT_NE(arguments[i].front(), u'-');
          EXPECT_NE(arguments[i].front(), u'/');
        }
        EXPECT_EQ(PercentDecoded(arguments[i]), PercentDecoded(launch.url));
      }
    }
  }
}

TEST(UrlSafety, WellFormedUrlsReachTheBrowserUnchanged) {
  constexpr std::u16string_view kUrls[] = {
      u"http://example.com",
      u"https://www.bilibili.com/",
      u"https://example.com/a/b-c/d_e.html?x=1&y=%22two%22&z=-3#frag/ment",
      u"https://ieonline.microsoft.com/#ieslice",
      u"http://[::1]:8080/path;p?q",
      u"mailto:someone@example.com?subject=Hi%20there",
      u"file:///C:/Users/Public/My%20Documents/a.html",
      u"ftp://user:pass@ftp.example.org/pub/",
      u"https://example.org/\u00E9t\u00E9/\u5B98\u65B9",
      u"https://drive.google.com/drive/folders/1-CmvFn1AEhFGxZmUh8Ot2EkNm2DTLaRy?fbclid=IwAR2",
  };
  FakePlatform platform;
  for (std::u16string_view command_template : kTemplates) {
    for (std::u16string_view url : kUrls) {
      SCOPED_TRACE("template " + U8(command_template) + ", URL " + U8(url));
      EXPECT_EQ(CleanUrl(url), url);
      EXPECT_EQ(EncodeUnsafeUrlCharacters(platform, url), url);
      EXPECT_EQ(SplitArguments(CommandFor(command_template, url)),
                ExpectedArguments(command_template, url));
    }
  }
}

}  // namespace
}  // namespace linkvane
