#pragma once
// Reading one design table: the XML resource, its records, and the four typed
// attribute reads with their rules:
//
//   text    missing -> ""; otherwise the text as it stands
//   integer missing or "" -> 0; otherwise a 32-bit decimal integer, white
//           space around it and a leading sign allowed; anything else
//           ("1.5", "abc", out of range) is a format error
//   number  missing or "" -> 0; otherwise a decimal number (sign, point and
//           exponent allowed), read as a double and rounded to float; anything
//           else (also infinities and NaN) is a format error
//   flag    true only for exactly "true"; never an error
//
// Every failure throws TableError with the file, line, record and attribute.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "foundation/util/attribute_cursor.h"

class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text rules alone (for the tables of cases in tests).
std::optional<int32_t> ParseTableInteger(std::string_view text);
std::optional<float> ParseTableNumber(std::string_view text);
bool ParseTableFlag(std::string_view text);

// A loaded, well-formed table resource.
class TableSource {
public:
    // Loads "Data/<name>" from the resource store; throws TableError when it
    // is missing, not a text resource or not well-formed XML.
    static std::unique_ptr<TableSource> Load(std::string_view resourcePath);
    // From text, for tests and tools.
    static std::unique_ptr<TableSource> FromText(std::string_view resourcePath, std::string text);

    TableSource(const TableSource&) = delete;
    TableSource& operator=(const TableSource&) = delete;
    const std::string& path() const { return path_; }
    // "Data/weapon.xml": the path as the file is named, for messages.
    std::string fileName() const { return path_ + ".xml"; }
    pugi::xml_node root() const { return doc_.document_element(); }
    size_t LineOf(pugi::xml_node node) const;

private:
    TableSource() = default;
    static std::unique_ptr<TableSource> Parse(std::string_view resourcePath,
                                              std::unique_ptr<TableSource> table);
    std::string path_;
    std::string ownText_;    // the text when it came from a caller
    std::string_view text_;  // the text parsed: ownText_ or the stored resource's
    pugi::xml_document doc_;
};

// One record (a child element of the root) and the reads on it or on its
// child elements. Reads of one element in the order its attributes stand
// cost one step each (see AttributeCursor).
class RecordReader {
public:
    RecordReader(const TableSource& table, pugi::xml_node record, int index)
        : table_(table), record_(record), index_(index) {}

    pugi::xml_node node() const { return record_; }
    int index() const { return index_; }

    // The first child element of exactly that name, or a null node.
    pugi::xml_node Child(const char* name) const;
    // The same, but a missing child is an error.
    pugi::xml_node RequiredChild(const char* name) const;

    std::string Text(const char* attribute) const { return Text(record_, attribute); }
    // The text where it stands in the table, for a word or a path used at
    // once; valid as long as the table.
    std::string_view View(const char* attribute) const { return View(record_, attribute); }
    int32_t Int(const char* attribute) const { return Int(record_, attribute); }
    float Number(const char* attribute) const { return Number(record_, attribute); }
    bool Flag(const char* attribute) const { return Flag(record_, attribute); }

    std::string Text(pugi::xml_node element, const char* attribute) const;
    std::string_view View(pugi::xml_node element, const char* attribute) const;
    int32_t Int(pugi::xml_node element, const char* attribute) const;
    float Number(pugi::xml_node element, const char* attribute) const;
    bool Flag(pugi::xml_node element, const char* attribute) const;

    // Throws a TableError about this record (and element, when it is not the
    // record itself).
    [[noreturn]] void Fail(pugi::xml_node element, std::string_view what) const;

private:
    std::string Where(pugi::xml_node element) const;
    // The attribute as pugixml's lookup by name finds it.
    pugi::xml_attribute Find(pugi::xml_node element, const char* attribute) const;

    const TableSource& table_;
    pugi::xml_node record_;
    int index_;
    // On the element read last; reads move it, so it is mutable.
    mutable xmltext::AttributeCursor cursor_;
};

// Calls fn(RecordReader&) for every child element of the root, in order.
template <typename Fn>
void ForEachRecord(const TableSource& table, Fn&& fn) {
    int index = 0;
    for (pugi::xml_node row = table.root().first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element) continue;
        RecordReader reader(table, row, ++index);
        fn(reader);
    }
}

// Child elements of an element, in order (text and comments skipped).
template <typename Fn>
void ForEachChildElement(pugi::xml_node parent, Fn&& fn) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) fn(child);
}
