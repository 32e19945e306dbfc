#include "platform/XMLNode.h"

#include "platform/Text.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>
#include <variant>
#include <vector>

namespace zrplatform {

struct XMLNode::Element {
    using Child = std::variant<std::shared_ptr<Element>, std::wstring>;

    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    std::vector<Child> children;
};

namespace {

using Element = XMLNode::Element;

constexpr wchar_t kReplacement = L'\uFFFD';

const std::shared_ptr<Element>* asElement(const Element::Child& child)
{
    return std::get_if<std::shared_ptr<Element>>(&child);
}

void appendEscaped(std::wstring& out, const std::wstring& text, bool inAttribute)
{
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&apos;"; break;
        // A parser normalises raw line breaks and tabs in attribute values; references survive.
        case L'\r': out += inAttribute ? L"&#13;" : L"\r"; break;
        case L'\n': out += inAttribute ? L"&#10;" : L"\n"; break;
        case L'\t': out += inAttribute ? L"&#9;" : L"\t"; break;
        case L'\0': out += kReplacement; break; // no XML document can hold it
        default: out += c;
        }
    }
}

// White space as TinyXML skips it: the C library's spaces, and the byte-order marks it passes over as if they
// were spaces.
size_t skipSpace(std::string_view xml, size_t i)
{
    while (i < xml.size()) {
        if (xml.compare(i, 3, "\xEF\xBB\xBF") == 0 || xml.compare(i, 3, "\xEF\xBF\xBE") == 0
            || xml.compare(i, 3, "\xEF\xBF\xBF") == 0)
            i += 3;
        else if (std::isspace(static_cast<unsigned char>(xml[i])))
            ++i;
        else
            break;
    }
    return i;
}

// TinyXML takes every byte from 127 up for a letter, as it does not decode names.
bool isNameStart(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalpha(byte) || c == '_';
}

size_t skipName(std::string_view xml, size_t i)
{
    while (i < xml.size()
           && (static_cast<unsigned char>(xml[i]) >= 127 || std::isalnum(static_cast<unsigned char>(xml[i]))
               || xml[i] == '_' || xml[i] == '-' || xml[i] == '.' || xml[i] == ':'))
        ++i;
    return i;
}

bool startsWithNoCase(std::string_view xml, size_t i, std::string_view lowerPrefix)
{
    if (xml.size() - i < lowerPrefix.size())
        return false;
    for (size_t k = 0; k < lowerPrefix.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(xml[i + k])) != lowerPrefix[k])
            return false;
    return true;
}

constexpr size_t kStop = std::string_view::npos;

size_t pastMarker(std::string_view xml, size_t from, std::string_view marker)
{
    const size_t found = xml.find(marker, from);
    return found == kStop ? kStop : found + marker.size();
}

bool isDigitOf(char c, bool hex)
{
    return std::isdigit(static_cast<unsigned char>(c)) || (hex && std::isxdigit(static_cast<unsigned char>(c)));
}

// Where a text or quoted value read from i ends at `end`; kStop where TinyXML reports an error. TinyXML takes a
// character reference from "&#" to the next ';' and reads its digits back from there to the nearest '#' or 'x':
// the reference can hold markup and quotes, which it then reads as part of the text.
size_t textEnd(std::string_view xml, size_t i, char end)
{
    while (true) {
        const size_t stop = xml.find(end, i);
        const size_t reference = xml.substr(0, stop).find("&#", i);
        if (reference == kStop)
            return stop;
        if (reference + 2 >= xml.size()) // "&#" last: a plain '&'
            return stop;
        const bool hex = xml[reference + 2] == 'x';
        const size_t semicolon = xml.find(';', reference + (hex ? 3 : 2));
        if (semicolon == kStop)
            return kStop;
        for (size_t q = semicolon - 1; xml[q] != (hex ? 'x' : '#'); --q)
            if (!isDigitOf(xml[q], hex))
                return kStop;
        i = semicolon + 1;
    }
}

// Past an attribute's name, '=' and value; kStop where TinyXML reports an error.
size_t pastAttribute(std::string_view xml, size_t i)
{
    i = skipSpace(xml, skipName(xml, i));
    if (i >= xml.size() || xml[i] != '=')
        return kStop;
    i = skipSpace(xml, i + 1);
    if (i >= xml.size())
        return kStop;
    if (xml[i] == '"' || xml[i] == '\'') {
        const size_t closing = textEnd(xml, i + 1, xml[i]);
        return closing == kStop ? kStop : closing + 1;
    }
    for (; i < xml.size() && !std::isspace(static_cast<unsigned char>(xml[i])) && xml[i] != '/' && xml[i] != '>'; ++i)
        if (xml[i] == '"' || xml[i] == '\'')
            return kStop;
    return i;
}

// Past the '>' of a start tag whose name begins at i; `empty` tells "<name/>".
size_t pastStartTag(std::string_view xml, size_t i, bool& empty)
{
    i = skipName(xml, i);
    while (true) {
        i = skipSpace(xml, i);
        if (i >= xml.size())
            return kStop;
        if (xml[i] == '/') {
            empty = true;
            return xml.compare(i, 2, "/>") == 0 ? i + 2 : kStop;
        }
        if (xml[i] == '>') {
            empty = false;
            return i + 1;
        }
        if (!isNameStart(xml[i]))
            return kStop;
        i = pastAttribute(xml, i);
        if (i == kStop)
            return kStop;
    }
}

// Past "<?xml ...>": TinyXML reads the quotes of its version, encoding and standalone values only, and ends it at
// the first '>' it meets between them.
size_t pastDeclaration(std::string_view xml, size_t i)
{
    while (i < xml.size()) {
        if (xml[i] == '>')
            return i + 1;
        i = skipSpace(xml, i);
        if (startsWithNoCase(xml, i, "version") || startsWithNoCase(xml, i, "encoding")
            || startsWithNoCase(xml, i, "standalone")) {
            i = pastAttribute(xml, i);
            if (i == kStop)
                return kStop;
        } else {
            while (i < xml.size() && xml[i] != '>' && !std::isspace(static_cast<unsigned char>(xml[i])))
                ++i;
        }
    }
    return kStop;
}

size_t pastChar(std::string_view xml, size_t i, char c)
{
    const size_t found = xml.find(c, i);
    return found == kStop ? kStop : found + 1;
}

// Follows the document's markup as TinyXML's parser reads it, counting the open elements where the parser
// recurses, and calls onContent(position) where an element's content begins. False as soon as the elements nest
// deeper than kMaxXmlNesting. The walk ends where TinyXML stops or reports an error: nothing after that is read.
template <class OnContent>
bool walkWithinNesting(std::string_view xml, OnContent&& onContent)
{
    xml = xml.substr(0, xml.find('\0')); // TinyXML reads a C string
    size_t depth = 0;
    size_t i = 0;
    while (i < xml.size()) {
        if (depth == 0) {
            // Between top-level nodes TinyXML skips white space and stops at anything but markup.
            i = skipSpace(xml, i);
            if (i >= xml.size() || xml[i] != '<')
                break;
        } else if (xml[i] != '<') {
            i = textEnd(xml, i, '<');
            continue;
        }
        if (depth > 0 && xml.compare(i, 2, "</") == 0) {
            --depth;
            i = pastChar(xml, i, '>');
        } else if (startsWithNoCase(xml, i, "<?xml")) {
            i = pastDeclaration(xml, i + 5);
        } else if (xml.compare(i, 4, "<!--") == 0) {
            i = pastMarker(xml, i + 4, "-->");
        } else if (xml.compare(i, 9, "<![CDATA[") == 0) {
            i = pastMarker(xml, i + 9, "]]>");
        } else if (i + 1 < xml.size() && isNameStart(xml[i + 1])) {
            if (depth == kMaxXmlNesting)
                return false;
            bool empty = false;
            i = pastStartTag(xml, i + 1, empty);
            if (i != kStop && !empty) {
                ++depth;
                onContent(i);
            }
        } else {
            i = pastChar(xml, i, '>'); // markup TinyXML does not know, read to the next '>'
        }
    }
    return true;
}

// TinyXML drops a text of white space alone, such as a tab or a blank value between an element's own
// tags. Such texts are wrapped in CDATA before parsing so they come back as they were stored. A document
// without any is handed back as it came, without a copy. Nothing when the document nests too deep to parse.
std::optional<std::string> prepareForTinyXml(std::string xml)
{
    std::string out;
    size_t copied = 0; // xml before this position is in out
    const bool within = walkWithinNesting(xml, [&](size_t content) {
        size_t run = content;
        while (run < xml.size() && (xml[run] == ' ' || xml[run] == '\t' || xml[run] == '\n' || xml[run] == '\r'))
            ++run;
        if (run > content && xml.compare(run, 2, "</") == 0) {
            if (out.empty())
                out.reserve(xml.size() + 64);
            out.append(xml, copied, content - copied);
            out += "<![CDATA[";
            out.append(xml, content, run - content);
            out += "]]>";
            copied = run;
        }
    });
    if (!within)
        return std::nullopt;
    if (copied == 0)
        return xml;
    out.append(xml, copied, std::string::npos);
    return out;
}

bool holdsText(const Element& element)
{
    return std::any_of(element.children.begin(), element.children.end(),
                       [](const Element::Child& child) { return !asElement(child); });
}

void write(std::wstring& out, const Element& element, int depth, bool formatted)
{
    const std::wstring indent = formatted ? std::wstring(depth, L'\t') : std::wstring();
    const wchar_t* lineEnd = formatted ? L"\n" : L"";

    out += indent;
    out += L'<';
    out += element.name;
    for (const auto& [name, value] : element.attributes) {
        out += L' ';
        out += name;
        out += L"=\"";
        appendEscaped(out, value, true);
        out += L'"';
    }
    if (element.children.empty()) {
        out += L"/>";
        out += lineEnd;
        return;
    }
    out += L'>';
    // Indentation inside an element with text would become part of its text when read back.
    const bool childrenOnOwnLines = formatted && !holdsText(element);
    if (childrenOnOwnLines)
        out += L'\n';
    for (const auto& child : element.children) {
        if (const auto* childElement = asElement(child))
            write(out, **childElement, depth + 1, childrenOnOwnLines);
        else
            appendEscaped(out, std::get<std::wstring>(child), false);
    }
    if (childrenOnOwnLines)
        out += indent;
    out += L"</";
    out += element.name;
    out += L'>';
    out += lineEnd;
}

// Whether the converted tree's texts and attribute values are copied from TinyXML's or taken out of it, which
// frees each as it is converted: only for a document of our own that is dropped after it.
enum class Texts { copied, taken };
// Only a large text is taken: small ones freed one by one while the tree is built leave the values of the items
// loaded scattered over the heap, which every later pass over many items pays for.
constexpr size_t kLargeText = 1 << 16;

std::wstring replaceNul(std::wstring text)
{
    std::replace(text.begin(), text.end(), L'\0', kReplacement);
    return text;
}

// A text or attribute value of the document.
std::wstring convertValue(const std::string& value, Texts texts)
{
    if (texts == Texts::taken && value.size() >= kLargeText)
        // The document is not const, only TinyXML's access to it.
        return replaceNul(decodeUtf8AndFree(std::move(const_cast<std::string&>(value))));
    return fromTinyXmlText(value);
}

std::shared_ptr<Element> convert(const TiXmlElement& source, Texts texts)
{
    auto element = std::make_shared<Element>();
    element->name = decodeUtf8(source.ValueStr());
    // Counted first, so each list is allocated once rather than grown.
    size_t attributes = 0, children = 0;
    for (const TiXmlAttribute* attribute = source.FirstAttribute(); attribute; attribute = attribute->Next())
        ++attributes;
    for (const TiXmlNode* node = source.FirstChild(); node; node = node->NextSibling())
        ++children;
    element->attributes.reserve(attributes);
    element->children.reserve(children);
    for (const TiXmlAttribute* attribute = source.FirstAttribute(); attribute; attribute = attribute->Next())
        element->attributes.emplace_back(decodeUtf8(attribute->NameTStr()), convertValue(attribute->ValueStr(), texts));
    for (const TiXmlNode* node = source.FirstChild(); node; node = node->NextSibling()) {
        if (const TiXmlElement* childElement = node->ToElement())
            element->children.emplace_back(convert(*childElement, texts));
        else if (const TiXmlText* text = node->ToText())
            element->children.emplace_back(convertValue(text->ValueStr(), texts));
    }
    return element;
}

// Broken sequences are replaced before TinyXML sees them, as they are when the text comes wide: it would take a
// lead byte's followers whatever they are, markup included.
std::string validUtf8(std::string xml)
{
    return isValidUtf8(xml) ? std::move(xml) : encodeUtf8(decodeUtf8(xml));
}

bool parsePrepared(TiXmlDocument& document, const std::string& xml)
{
    // White space is kept only with condensing off, a process-wide switch of the library.
    static std::once_flag once;
    std::call_once(once, [] { TiXmlBase::SetCondenseWhiteSpace(false); });
    document.SetTabSize(0); // no row and column kept for every node: nothing reads them
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !document.Error();
}

} // namespace

std::wstring fromTinyXmlText(const std::string& bytes)
{
    return replaceNul(decodeUtf8(bytes));
}

std::string toTinyXmlText(std::wstring_view text)
{
    if (text.find(L'\0') == std::wstring_view::npos)
        return encodeUtf8(text);
    std::wstring copy(text);
    std::replace(copy.begin(), copy.end(), L'\0', kReplacement);
    return encodeUtf8(copy);
}

bool parseTinyXml(TiXmlDocument& document, std::string utf8)
{
    utf8 = validUtf8(std::move(utf8));
    return walkWithinNesting(utf8, [](size_t) {}) && parsePrepared(document, utf8);
}

XMLNode XMLNode::createXMLTopNode(const std::wstring& name)
{
    auto element = std::make_shared<Element>();
    element->name = name;
    return XMLNode(std::move(element));
}

XMLNode XMLNode::fromTinyXml(const TiXmlElement* element)
{
    return element ? XMLNode(convert(*element, Texts::copied)) : XMLNode();
}

XMLNode XMLNode::parseString(const std::wstring& xml)
{
    return parseUtf8(encodeUtf8(xml));
}

XMLNode XMLNode::parseUtf8(std::string xml)
{
    TiXmlDocument parsed;
    {
        // The text goes before the tree is converted: only one copy of a large document at a time.
        const std::optional<std::string> document = prepareForTinyXml(validUtf8(std::move(xml)));
        if (!document || !parsePrepared(parsed, *document))
            return XMLNode();
    }
    const TiXmlElement* root = parsed.RootElement();
    return root ? XMLNode(convert(*root, Texts::taken)) : XMLNode();
}

std::wstring XMLNode::getName() const
{
    return m_pElement ? m_pElement->name : std::wstring();
}

XMLNode XMLNode::addChild(const std::wstring& name)
{
    if (!m_pElement)
        return XMLNode();
    XMLNode child = createXMLTopNode(name);
    m_pElement->children.emplace_back(child.m_pElement);
    return child;
}

void XMLNode::addAttribute(const std::wstring& name, const std::wstring& value)
{
    if (!m_pElement)
        return;
    auto& attributes = m_pElement->attributes;
    auto found = std::find_if(attributes.begin(), attributes.end(),
                              [&](const auto& attribute) { return attribute.first == name; });
    if (found != attributes.end())
        found->second = value;
    else
        attributes.emplace_back(name, value);
}

void XMLNode::addText(const std::wstring& text)
{
    if (m_pElement)
        m_pElement->children.emplace_back(text);
}

std::optional<std::wstring> XMLNode::getAttribute(std::wstring_view name) const
{
    const std::wstring* value = findAttribute(name);
    return value ? std::optional<std::wstring>(*value) : std::nullopt;
}

const std::wstring* XMLNode::findAttribute(std::wstring_view name) const
{
    if (m_pElement) {
        for (const auto& [attributeName, value] : m_pElement->attributes)
            if (attributeName == name)
                return &value;
    }
    return nullptr;
}

std::optional<std::wstring> XMLNode::takeAttribute(std::wstring_view name)
{
    if (m_pElement) {
        for (auto& [attributeName, value] : m_pElement->attributes)
            if (attributeName == name)
                return std::exchange(value, std::wstring());
    }
    return std::nullopt;
}

int XMLNode::nAttribute() const
{
    return m_pElement ? static_cast<int>(m_pElement->attributes.size()) : 0;
}

int XMLNode::nChildNode() const
{
    if (!m_pElement)
        return 0;
    return static_cast<int>(std::count_if(m_pElement->children.begin(), m_pElement->children.end(),
                                          [](const Element::Child& child) { return asElement(child) != nullptr; }));
}

int XMLNode::nChildNode(std::wstring_view name) const
{
    if (!m_pElement)
        return 0;
    return static_cast<int>(std::count_if(m_pElement->children.begin(), m_pElement->children.end(),
                                          [&](const Element::Child& child) {
                                              const auto* element = asElement(child);
                                              return element && (*element)->name == name;
                                          }));
}

std::vector<XMLNode> XMLNode::getChildNodes() const
{
    std::vector<XMLNode> nodes;
    if (m_pElement)
        for (const auto& child : m_pElement->children)
            if (const auto* element = asElement(child))
                nodes.push_back(XMLNode(*element));
    return nodes;
}

std::vector<XMLNode> XMLNode::getChildNodes(std::wstring_view name) const
{
    std::vector<XMLNode> nodes;
    if (m_pElement)
        for (const auto& child : m_pElement->children)
            if (const auto* element = asElement(child); element && (*element)->name == name)
                nodes.push_back(XMLNode(*element));
    return nodes;
}

XMLNode XMLNode::getChildNode(int index) const
{
    if (!m_pElement || index < 0)
        return XMLNode();
    for (const auto& child : m_pElement->children) {
        if (const auto* element = asElement(child); element && index-- == 0)
            return XMLNode(*element);
    }
    return XMLNode();
}

XMLNode XMLNode::getChildNode(std::wstring_view name, int index) const
{
    if (!m_pElement || index < 0)
        return XMLNode();
    for (const auto& child : m_pElement->children) {
        if (const auto* element = asElement(child); element && (*element)->name == name && index-- == 0)
            return XMLNode(*element);
    }
    return XMLNode();
}

int XMLNode::nText() const
{
    return m_pElement ? static_cast<int>(m_pElement->children.size()) - nChildNode() : 0;
}

std::wstring XMLNode::getText(int index) const
{
    if (!m_pElement || index < 0)
        return std::wstring();
    for (const auto& child : m_pElement->children) {
        if (const auto* text = std::get_if<std::wstring>(&child); text && index-- == 0)
            return *text;
    }
    return std::wstring();
}

std::wstring XMLNode::takeText(int index)
{
    if (!m_pElement || index < 0)
        return std::wstring();
    for (auto& child : m_pElement->children) {
        if (auto* text = std::get_if<std::wstring>(&child); text && index-- == 0)
            return std::exchange(*text, std::wstring());
    }
    return std::wstring();
}

std::wstring XMLNode::createXMLString(bool formatted) const
{
    std::wstring out;
    if (m_pElement)
        write(out, *m_pElement, 0, formatted);
    return out;
}

} // namespace zrplatform
