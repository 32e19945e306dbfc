#pragma once
// A small wide-character XML document model: the form in which the database records are built,
// written and read. Parsing goes through TinyXML with white space kept.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace zrplatform {

// A handle to an element. Copies share the element, so a child handed out by addChild or
// getChildNode writes into the tree it came from. A default-constructed handle is the empty node:
// reading it finds nothing, writing to it does nothing.
class XMLNode {
public:
    XMLNode() = default;

    // A new element without a parent.
    static XMLNode createXMLTopNode(const std::wstring& name);

    // The first top element of the text; the empty node when the text is not well-formed XML
    // or holds no element.
    static XMLNode parseString(const std::wstring& xml);
    // The same from the document's UTF-8 bytes, parsed as they are when they are valid (no wide copy).
    static XMLNode parseUtf8(std::string xml);
    // An element of a document TinyXML has parsed, as it stands; the empty node for null. The older file
    // format is read through it, so each record class has one reader.
    static XMLNode fromTinyXml(const TiXmlElement* element);

    bool isEmpty() const { return !m_pElement; }
    // The element's name; empty for the empty node.
    std::wstring getName() const;

    // Appends a child element and returns it.
    XMLNode addChild(const std::wstring& name);
    // Adds the attribute after the others; an attribute of that name already there gets the new
    // value in its place (XML allows a name only once per element).
    void addAttribute(const std::wstring& name, const std::wstring& value);
    // Appends a text child.
    void addText(const std::wstring& text);

    std::optional<std::wstring> getAttribute(std::wstring_view name) const;
    // The value as the tree holds it, without a copy; null when there is no such attribute. Valid while the
    // element keeps the attribute.
    const std::wstring* findAttribute(std::wstring_view name) const;
    // The same moved out of the tree, which keeps an empty value: for a reader that discards the tree after it.
    std::optional<std::wstring> takeAttribute(std::wstring_view name);
    int nAttribute() const;

    // Child elements, all of them or those of one name, in document order.
    int nChildNode() const;
    int nChildNode(std::wstring_view name) const;
    // All of them in one walk, for readers of many children: a walk by index starts from the first each time.
    std::vector<XMLNode> getChildNodes() const;
    std::vector<XMLNode> getChildNodes(std::wstring_view name) const;
    // The empty node when there is no such child.
    XMLNode getChildNode(int index) const;
    XMLNode getChildNode(std::wstring_view name, int index = 0) const;

    // Text children in document order; getText answers an empty text when there is no such text.
    int nText() const;
    std::wstring getText(int index = 0) const;
    // The same moved out of the tree, which keeps an empty text: for a reader that discards the tree after
    // it, so a large value is not held twice.
    std::wstring takeText(int index = 0);

    // The element as XML text, without declaration. Formatted: one element per line, indented by
    // tabs; an element that holds text is written on one line so that its text stays as it is.
    std::wstring createXMLString(bool formatted = true) const;

    // True when both handles refer to the same element (or both are empty).
    bool isSameNode(const XMLNode& other) const { return m_pElement == other.m_pElement; }

    struct Element;

private:
    explicit XMLNode(std::shared_ptr<Element> element) : m_pElement(std::move(element)) {}

    std::shared_ptr<Element> m_pElement;
};

// TinyXML reads a document by recursion, a call per level of elements, and frees it likewise. A document nested
// deeper than this, which would overflow the stack, is not handed to it and reads as one that is not well-formed.
// The program's own documents nest a few levels.
constexpr size_t kMaxXmlNesting = 256;

// Parses the UTF-8 document as every TinyXML reader of the program does: white space kept, broken sequences
// replaced. False when it is not well-formed or nests deeper than kMaxXmlNesting.
bool parseTinyXml(TiXmlDocument& document, std::string utf8);

// A text or attribute value as TinyXML hands it over, as wide text. TinyXML reads an invalid character
// reference ("&#;", "&#0;", "&#x;") as NUL, which would cut the text short wherever it is converted or
// stored; it becomes U+FFFD instead, as invalid UTF-8 does. Every reader of TinyXML values goes through it.
std::wstring fromTinyXmlText(const std::string& bytes);
// A text or attribute value as UTF-8 for TinyXML: NUL, which no XML document can hold, is written as U+FFFD.
std::string toTinyXmlText(std::wstring_view text);

} // namespace zrplatform
