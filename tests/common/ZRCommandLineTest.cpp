/*
 * Feeds token lists to the command line parser and checks what it accepts, what it refuses and
 * with which message. The order of calls matters: addDefinition declares the allowed items, parse
 * reads the tokens, the first of which is the program, and only then do the lookups or the error
 * text mean anything. Two tests look at single items and at prefix stripping without a parse.
 */
#include "common/ZRCommandLine.h"

#include <gtest/gtest.h>

using namespace zrcommon;
using Tokens = std::vector<std::wstring>;

namespace {

// The program's own declarations: an optional database path, an optional "-CreateTemplate <path>" and a switch.
ZRCommandLine programParser()
{
    ZRCommandLine parser;
    // The second argument says whether the item is mandatory. None is here, so a line with just
    // the program name passes.
    parser.addDefinition(ZRCmdLineArg(ZRCmdLineArg::KIND_VALUE), false);
    parser.addDefinition(ZRCmdLineArg(L"CreateTemplate", ZRCmdLineArg::KIND_PARAM), false);
    parser.addDefinition(ZRCmdLineArg(L"help", ZRCmdLineArg::KIND_SWITCH), false);
    return parser;
}

// Brackets keep empty tokens and inner spaces visible in failure messages. Characters are narrowed
// one by one, which suits the ASCII tokens used here.
std::string shown(const Tokens& tokens)
{
    std::string text;
    for (const std::wstring& token : tokens)
        text += "[" + std::string(token.begin(), token.end()) + "]";
    return text;
}

} // namespace

TEST(ZRCommandLine, AcceptedLines)
{
    // A param takes the token after it, so t.fwx goes to CreateTemplate and db.fwx remains a
    // value. /help matches the declared switch, while /help.fwx matches nothing declared and is a
    // value. Empty tokens are skipped and do not count against the limit of one value.
    const struct {
        Tokens tokens;
        Tokens values;
        std::wstring templatePath;
        bool help;
    } cases[] = {
        {{L"/usr/bin/fwk"}, {}, L"", false},
        {{L"fwk", L"/home/u/My Documents/db one.fwx"}, {L"/home/u/My Documents/db one.fwx"}, L"", false},
        {{L"fwk", L"db.fwx"}, {L"db.fwx"}, L"", false},
        {{L"fwk", L"-CreateTemplate", L"/home/u/t.fwx"}, {}, L"/home/u/t.fwx", false},
        {{L"fwk", L"-CreateTemplate", L"t.fwx", L"db.fwx"}, {L"db.fwx"}, L"t.fwx", false},
        {{L"fwk", L"/help", L"/help.fwx"}, {L"/help.fwx"}, L"", true},
        {{L"fwk", L"", L"db.fwx", L""}, {L"db.fwx"}, L"", false},
    };
    for (const auto& c : cases) {
        ZRCommandLine parser = programParser();
        // Stops the test on a refusal, because the lookups below depend on a successful parse.
        ASSERT_TRUE(parser.parse(c.tokens)) << shown(c.tokens) << " " << std::string(parser.error.begin(), parser.error.end());
        EXPECT_EQ(parser.error, L"");
        EXPECT_EQ(parser.getArg(c.tokens.front(), ZRCmdLineArg::KIND_PROGRAM).kind, ZRCmdLineArg::KIND_PROGRAM);
        EXPECT_EQ(parser.getValues(), c.values) << shown(c.tokens);
        EXPECT_EQ(parser.countArgs(ZRCmdLineArg::KIND_VALUE), static_cast<int>(c.values.size()));
        // An absent param yields the empty item, so one comparison serves rows with and without a
        // template.
        EXPECT_EQ(parser.getArg(L"CreateTemplate", ZRCmdLineArg::KIND_PARAM).value, c.templatePath) << shown(c.tokens);
        EXPECT_EQ(parser.getArg(L"help", ZRCmdLineArg::KIND_SWITCH).isSet(), c.help) << shown(c.tokens);
    }
}

TEST(ZRCommandLine, RefusedLines)
{
    // Unlike '/', a '-' before an undeclared name is an error. Names are compared with case, so
    // createtemplate is refused although CreateTemplate is declared.
    const struct {
        Tokens tokens;
        std::wstring error;
    } cases[] = {
        {{}, L"Invalid command line."},
        {{L"", L""}, L"Invalid command line."},
        {{L"fwk", L"-CreateTemplate"}, L"Param 'CreateTemplate' has an empty value."},
        {{L"fwk", L"-x", L"a"}, L"Param/Switch 'x' is unsupported."},
        {{L"fwk", L"-createtemplate", L"t.fwx"}, L"Param/Switch 'createtemplate' is unsupported."},
        {{L"fwk", L"a", L"b"}, L"Expected up to 1 values, found 2\n"},
        // An undeclared '/' token is a value, never a switch: /Help is a second value here.
        {{L"fwk", L"db.fwx", L"/Help"}, L"Expected up to 1 values, found 2\n"},
    };
    for (const auto& c : cases) {
        ZRCommandLine parser = programParser();
        EXPECT_FALSE(parser.parse(c.tokens)) << shown(c.tokens);
        EXPECT_EQ(parser.error, c.error) << shown(c.tokens);
    }
}

TEST(ZRCommandLine, MandatoryItems)
{
    ZRCommandLine parser;
    parser.addDefinition(ZRCmdLineArg(L"p", ZRCmdLineArg::KIND_PARAM), false);
    parser.addDefinition(ZRCmdLineArg(L"s", ZRCmdLineArg::KIND_SWITCH), true);
    // Two mandatory values and one optional one allow a line two or three values.
    parser.addDefinition(ZRCmdLineArg(ZRCmdLineArg::KIND_VALUE), true);
    parser.addDefinition(ZRCmdLineArg(ZRCmdLineArg::KIND_VALUE), true);
    parser.addDefinition(ZRCmdLineArg(ZRCmdLineArg::KIND_VALUE), false);

    EXPECT_FALSE(parser.parse({L"fwk", L"a", L"b"}));
    EXPECT_EQ(parser.error, L"Mandatory switch/param 's' was not found");
    // -p takes a as its value, which leaves b as the only value where two are needed.
    EXPECT_FALSE(parser.parse({L"fwk", L"/s", L"-p", L"a", L"b"}));
    EXPECT_EQ(parser.error, L"Expected 2 mandatory values, found only 1 values.");
    // The same parser is used again, so the error and items of the earlier lines must not carry
    // over.
    ASSERT_TRUE(parser.parse({L"fwk", L"/s", L"-p", L"a", L"b", L"c", L"d"})) << std::string(parser.error.begin(), parser.error.end());
    EXPECT_EQ(parser.getArg(L"p", ZRCmdLineArg::KIND_PARAM).value, L"a");
    EXPECT_EQ(parser.getValues(), (Tokens{L"b", L"c", L"d"}));
    // With an empty name, a value lookup gives the first value on the line.
    EXPECT_EQ(parser.getArg(L"", ZRCmdLineArg::KIND_VALUE).value, L"b");
    // Without -p, a is a value as well, which makes four where three are allowed.
    EXPECT_FALSE(parser.parse({L"fwk", L"/s", L"a", L"b", L"c", L"d"}));
    EXPECT_EQ(parser.error, L"Expected up to 3 values, found 4\n");
    // Counts one switch although several parsed lines held /s, so items do not pile up between
    // calls.
    EXPECT_EQ(parser.countArgs(ZRCmdLineArg::KIND_SWITCH), 1);
}

TEST(ZRCommandLine, LookupsOfAbsentItemsGiveTheSharedEmptyItem)
{
    ZRCommandLine parser = programParser();
    ASSERT_TRUE(parser.parse({L"fwk"}));
    const ZRCmdLineArg& missing = parser.getArg(L"CreateTemplate", ZRCmdLineArg::KIND_PARAM);
    EXPECT_EQ(missing.kind, ZRCmdLineArg::KIND_NONE);
    EXPECT_FALSE(missing.isSet());
    EXPECT_EQ(&missing, &parser.getArg(L"undeclared", ZRCmdLineArg::KIND_SWITCH));
    // Comparing addresses with an item from a temporary parser shows that the empty item belongs
    // to no single parser.
    EXPECT_EQ(&missing, &ZRCommandLine().getArg(L"x", ZRCmdLineArg::KIND_VALUE));
}

TEST(ZRCmdLineArg, IsSetAndMatches)
{
    // What makes an item set depends on its kind: a param needs a value, a plain value needs text,
    // and a switch is set by being there.
    ZRCmdLineArg param(L"p", ZRCmdLineArg::KIND_PARAM);
    EXPECT_FALSE(param.isSet());
    param.setValue(L"v");
    EXPECT_TRUE(param.isSet());
    EXPECT_FALSE(ZRCmdLineArg(L"", ZRCmdLineArg::KIND_PARAM).isSet());
    EXPECT_TRUE(ZRCmdLineArg(L"text").isSet());
    EXPECT_FALSE(ZRCmdLineArg(std::wstring()).isSet());
    EXPECT_TRUE(ZRCmdLineArg(L"s", ZRCmdLineArg::KIND_SWITCH).isSet());
    EXPECT_FALSE(ZRCmdLineArg(ZRCmdLineArg::KIND_PROGRAM).isSet());
    EXPECT_FALSE(ZRCmdLineArg().isSet());

    // Switches must agree in name, case and kind. Values and the program match by kind alone, and
    // two default items do not match even each other.
    const ZRCmdLineArg help(L"help", ZRCmdLineArg::KIND_SWITCH);
    EXPECT_TRUE(help.matches(ZRCmdLineArg(L"help", ZRCmdLineArg::KIND_SWITCH)));
    EXPECT_FALSE(help.matches(ZRCmdLineArg(L"Help", ZRCmdLineArg::KIND_SWITCH)));
    EXPECT_FALSE(help.matches(ZRCmdLineArg(L"help", ZRCmdLineArg::KIND_PARAM)));
    EXPECT_TRUE(ZRCmdLineArg(ZRCmdLineArg::KIND_VALUE).matches(ZRCmdLineArg(L"anything")));
    EXPECT_TRUE(ZRCmdLineArg(ZRCmdLineArg::KIND_PROGRAM).matches(ZRCmdLineArg(L"fwk", ZRCmdLineArg::KIND_PROGRAM)));
    EXPECT_FALSE(ZRCmdLineArg().matches(ZRCmdLineArg()));
}

TEST(ZRCommandLine, StripSwitchPrefix)
{
    // Only one prefix character goes, so --x keeps its second dash.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"/x", L"x"}, {L"-x", L"x"}, {L"--x", L"-x"}, {L"x", L"x"}, {L"", L""}};
    for (auto [text, expected] : cases) {
        ZRCommandLine::stripSwitchPrefix(text);
        EXPECT_EQ(text, expected);
    }
}
