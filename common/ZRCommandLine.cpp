/*
 * Sorts command-line tokens into program name, switches, params and values, then checks them
 * against declared items. Definitions are added before parse, since a token starting with '/' is
 * read as a switch only if one of that name is declared. parse discards the previous result, fills
 * m_Arguments and ends in validate, which stores the first problem found in error. The getters
 * read m_Arguments, which keeps the parsed items even when validate fails.
 */
#include "common/ZRCommandLine.h"

#include "platform/Format.h"

#include <algorithm>

namespace zrcommon {

namespace {

const ZRCmdLineArg& emptyItem()
{
    // Static, so that getArg can return a reference to it when nothing is found.
    static const ZRCmdLineArg empty;
    return empty;
}

} // namespace

// Declared from the start, so the program item that parse creates finds its definition in
// validate.
ZRCommandLine::ZRCommandLine() { addDefinition(ZRCmdLineArg(ZRCmdLineArg::KIND_PROGRAM), true); }

void ZRCommandLine::addDefinition(const ZRCmdLineArg& item, bool mandatory)
{
    m_Definitions.push_back(item);
    // Passing false does not clear a mandatory flag the item already carries.
    if (mandatory)
        m_Definitions.back().mandatory = true;
}

bool ZRCommandLine::declaresSwitch(const std::wstring& name) const
{
    return std::any_of(m_Definitions.begin(), m_Definitions.end(), [&](const ZRCmdLineArg& definition) {
        return definition.kind == ZRCmdLineArg::KIND_SWITCH && definition.name == name;
    });
}

bool ZRCommandLine::parse(const std::vector<std::wstring>& tokens)
{
    error.clear();
    m_Arguments.clear();
    std::vector<std::wstring> words;
    // Empty tokens are dropped here because the loop below calls front() on each word.
    std::copy_if(tokens.begin(), tokens.end(), std::back_inserter(words),
                 [](const std::wstring& token) { return !token.empty(); });
    if (words.empty()) {
        error = L"Invalid command line.";
        return false;
    }
    m_Arguments.emplace_back(words.front(), ZRCmdLineArg::KIND_PROGRAM);
    for (auto word = words.begin() + 1; word != words.end(); ++word) {
        std::wstring name = *word;
        stripSwitchPrefix(name);
        // An undeclared name after '/' falls through to the later branches, so a path such as
        // "/home/a.txt" can be a value.
        if (word->front() == L'/' && declaresSwitch(name)) {
            m_Arguments.emplace_back(name, ZRCmdLineArg::KIND_SWITCH);
        } else if (word->front() == L'-') {
            // Any word starting with '-' opens a new param, even right after a param still waiting
            // for its value: "-a -5" gives two params, "a" and "5", both empty.
            m_Arguments.emplace_back(name, ZRCmdLineArg::KIND_PARAM);
        } else if (m_Arguments.back().kind == ZRCmdLineArg::KIND_PARAM && m_Arguments.back().value.empty()) {
            // Only the item just before can take the word. "-o out.txt in.txt" gives the param "o"
            // with "out.txt"; its value is then filled, so "in.txt" becomes a value item.
            m_Arguments.back().setValue(*word);
        } else {
            m_Arguments.emplace_back(*word);
        }
    }
    return validate();
}

const ZRCmdLineArg* ZRCommandLine::findDefinition(const ZRCmdLineArg& item) const
{
    const auto it = std::find_if(m_Definitions.begin(), m_Definitions.end(),
                                 [&](const ZRCmdLineArg& definition) { return definition.matches(item); });
    // Points into the vector, so it holds only until the next addDefinition.
    return it == m_Definitions.end() ? nullptr : &*it;
}

const ZRCmdLineArg* ZRCommandLine::findArgument(const ZRCmdLineArg& definition) const
{
    const auto it = std::find_if(m_Arguments.begin(), m_Arguments.end(),
                                 [&](const ZRCmdLineArg& argument) { return definition.matches(argument); });
    return it == m_Arguments.end() ? nullptr : &*it;
}

bool ZRCommandLine::validate()
{
    for (const ZRCmdLineArg& argument : m_Arguments) {
        // A value without any definition is no error at this point; the count check below rejects
        // it, as the permitted number is then 0.
        if (findDefinition(argument)) {
            if (argument.kind == ZRCmdLineArg::KIND_PARAM && argument.value.empty()) {
                error = zrplatform::formatString(L"Param '%s' has an empty value.", argument.name.c_str());
                return false;
            }
        } else if (argument.kind != ZRCmdLineArg::KIND_VALUE) {
            error = zrplatform::formatString(L"Param/Switch '%s' is unsupported.", argument.name.c_str());
            return false;
        }
    }
    int mandatoryValues = 0, optionalValues = 0;
    for (const ZRCmdLineArg& definition : m_Definitions) {
        if (definition.kind == ZRCmdLineArg::KIND_VALUE) {
            // Values have no names to match, so they are only counted: one mandatory and one
            // optional definition accept one or two values.
            ++(definition.mandatory ? mandatoryValues : optionalValues);
        } else if (definition.mandatory && !findArgument(definition)) {
            error = zrplatform::formatString(L"Mandatory switch/param '%s' was not found", definition.name.c_str());
            return false;
        }
    }
    const int values = countArgs(ZRCmdLineArg::KIND_VALUE);
    if (values < mandatoryValues) {
        error = zrplatform::formatString(L"Expected %d mandatory values, found only %d values.", mandatoryValues,
                                         values);
        return false;
    }
    if (values > mandatoryValues + optionalValues) {
        error = zrplatform::formatString(L"Expected up to %d values, found %d\n", mandatoryValues + optionalValues,
                                         values);
        return false;
    }
    return true;
}

const ZRCmdLineArg& ZRCommandLine::getArg(const std::wstring& name, int kind) const
{
    const auto it = std::find_if(m_Arguments.begin(), m_Arguments.end(), [&](const ZRCmdLineArg& argument) {
        return argument.kind == kind && argument.name == name;
    });
    // With repeated names the first one wins. The reference points into m_Arguments, so the next
    // parse ends its life.
    return it == m_Arguments.end() ? emptyItem() : *it;
}

int ZRCommandLine::countArgs(int kind) const
{
    return static_cast<int>(std::count_if(m_Arguments.begin(), m_Arguments.end(),
                                          [&](const ZRCmdLineArg& argument) { return argument.kind == kind; }));
}

std::vector<std::wstring> ZRCommandLine::getValues() const
{
    std::vector<std::wstring> values;
    for (const ZRCmdLineArg& argument : m_Arguments) {
        if (argument.kind == ZRCmdLineArg::KIND_VALUE)
            values.push_back(argument.value);
    }
    return values;
}

void ZRCommandLine::stripSwitchPrefix(std::wstring& text)
{
    // Removes one character only: "--x" becomes "-x".
    if (!text.empty() && (text.front() == L'/' || text.front() == L'-'))
        text.erase(0, 1);
}

} // namespace zrcommon
