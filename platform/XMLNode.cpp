#include "platform/XMLNode.h"

#include "platform/Text.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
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

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Position just past the '>' that closes the markup starting at `from`, with quoted values skipped.
size_t endOfTag(const std::string& xml, size_t from)
{
    char quote = 0;
    for (size_t i = from; i < xml.size(); ++i) {
        if (quote) {
            if (xml[i] == quote)
                quote = 0;
        } else if (xml[i] == '"' || xml[i] == '\'') {
            quote = xml[i];
        } else if (xml[i] == '>') {
            return i + 1;
        }
    }
    return xml.size();
}

size_t pastMarker(const std::string& xml, size_t from, const char* marker)
{
    const size_t found = xml.find(marker, from);
    return found == std::string::npos ? xml.size() : found + std::strlen(marker);
}

// TinyXML drops a text of white space alone, such as a tab or a blank value between an element's own
// tags. Such texts are wrapped in CDATA before parsing so they come back as they were stored. A document
// without any is handed back as it came, without a copy.
std::string protectBlankTexts(std::string xml)
{
    std::string out;
    size_t copied = 0; // xml before this position is in out
    size_t i = 0;
    while (i < xml.size()) {
        if (xml[i] != '<') {
            i = std::min(xml.find('<', i), xml.size());
            continue;
        }
        size_t end = 0;
        bool startTag = false;
        if (xml.compare(i, 4, "<!--") == 0)
            end = pastMarker(xml, i + 4, "-->");
        else if (xml.compare(i, 9, "<![CDATA[") == 0)
            end = pastMarker(xml, i + 9, "]]>");
        else if (xml.compare(i, 2, "<?") == 0)
            end = pastMarker(xml, i + 2, "?>");
        else {
            end = endOfTag(xml, i + 1);
            // An unclosed tag runs to the end of the text: nothing follows it to protect.
            const bool closed = xml[end - 1] == '>';
            startTag = closed && xml[i + 1] != '/' && xml[i + 1] != '!' && xml[end - 2] != '/';
        }
        i = end;
        if (!startTag)
            continue;
        size_t run = i;
        while (run < xml.size() && isXmlSpace(xml[run]))
            ++run;
        if (run > i && xml.compare(run, 2, "</") == 0) {
            if (out.empty())
                out.reserve(xml.size() + 64);
            out.append(xml, copied, i - copied);
            out += "<![CDATA[";
            out.append(xml, i, run - i);
            out += "]]>";
            copied = i = run;
        }
    }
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

} // namespace

void keepTinyXmlWhiteSpace()
{
    static std::once_flag once;
    std::call_once(once, [] { TiXmlBase::SetCondenseWhiteSpace(false); });
}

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
    keepTinyXmlWhiteSpace();
    // Broken sequences are replaced before TinyXML sees them, as they are when the text comes wide.
    if (!isValidUtf8(xml))
        xml = encodeUtf8(decodeUtf8(xml));
    TiXmlDocument parsed;
    parsed.SetTabSize(0); // no row and column kept for every node: nothing reads them
    {
        // The text goes before the tree is converted: only one copy of a large document at a time.
        const std::string document = protectBlankTexts(std::move(xml));
        parsed.Parse(document.c_str(), nullptr, TIXML_ENCODING_UTF8);
    }
    const TiXmlElement* root = parsed.Error() ? nullptr : parsed.RootElement();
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
