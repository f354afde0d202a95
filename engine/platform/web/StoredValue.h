#pragma once

#include "engine/storage/KvStore.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tw::web {

// How the browser store writes a value as text: the type it was written with comes first
// ("i:" integer, "t:" text), because UserDefault's conversions depend on it.
inline std::string storedInteger(long long value) {
    return "i:" + std::to_string(value);
}
inline std::string storedText(const std::string& value) {
    return "t:" + value;
}

// The value a stored text stands for. Anything else (edited by hand, cut short, written by
// something that is not us) is Kind::Other and `ok` is false: the reader takes its default.
inline KvStore::Value parseStored(const std::string& text, bool& ok) {
    KvStore::Value v;
    ok = true;
    if (text.rfind("t:", 0) == 0) {
        v.kind = KvStore::Value::Kind::Text;
        v.text = text.substr(2);
        return v;
    }
    if (text.rfind("i:", 0) == 0 && text.size() > 2) {
        char* end = nullptr;
        errno = 0;
        const long long n = std::strtoll(text.c_str() + 2, &end, 10);
        if (errno == 0 && end && *end == '\0') {
            v.kind = KvStore::Value::Kind::Integer;
            v.integer = n;
            return v;
        }
    }
    ok = false;
    v.kind = KvStore::Value::Kind::Other;
    return v;
}

// Several changes saved as one item, so that the browser takes all of them or none (it writes
// one item at a time): written before the changes themselves and removed after them, it is
// replayed at the next start when the page closed, or the browser refused a write, half way.
struct Journal {
    bool cleared = false; // every key is gone, apart from the ones in `changes`
    // A key and its new stored text; no text: the key was deleted.
    std::vector<std::pair<std::string, std::optional<std::string>>> changes;
};

// One line per change, fields split by tabs; backslash, tab and newline inside a key or a
// value are escaped, so any text keeps the lines apart.
inline void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
}

inline constexpr const char* kJournalFirstLine = "tilewend journal 1\n";
inline constexpr const char* kJournalLastLine = "end\n";

inline std::string writeJournal(const Journal& journal) {
    std::string out = kJournalFirstLine;
    if (journal.cleared) out += "c\n";
    for (const auto& [key, text] : journal.changes) {
        out += text ? "s\t" : "r\t";
        appendEscaped(out, key);
        if (text) {
            out += '\t';
            appendEscaped(out, *text);
        }
        out += '\n';
    }
    return out + kJournalLastLine;
}

// Splits one journal line into its tab-separated fields, undoing the escapes; false when an
// escape is not one we write.
inline bool splitJournalLine(const std::string& line, std::vector<std::string>& fields) {
    fields.assign(1, "");
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c != '\\') {
            fields.back() += c;
        } else {
            const char next = i + 1 < line.size() ? line[++i] : '\0';
            if (next != '\\' && next != 't' && next != 'n') return false;
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : '\\';
        }
    }
    return true;
}

// Reads a journal back; false (and `out` untouched) for anything but one this store wrote in
// whole.
inline bool parseJournal(const std::string& text, Journal& out) {
    const std::string first = kJournalFirstLine, last = kJournalLastLine;
    if (text.size() < first.size() + last.size() || text.compare(0, first.size(), first) != 0 ||
        text.compare(text.size() - last.size(), last.size(), last) != 0)
        return false;
    Journal journal;
    std::vector<std::string> fields;
    size_t at = first.size();
    const size_t end = text.size() - last.size();
    while (at < end) {
        const size_t eol = text.find('\n', at);
        if (eol == std::string::npos || eol >= end) return false;
        if (!splitJournalLine(text.substr(at, eol - at), fields)) return false;
        at = eol + 1;
        if (fields.size() == 1 && fields[0] == "c" && journal.changes.empty() && !journal.cleared)
            journal.cleared = true;
        else if (fields.size() == 3 && fields[0] == "s")
            journal.changes.emplace_back(fields[1], fields[2]);
        else if (fields.size() == 2 && fields[0] == "r")
            journal.changes.emplace_back(fields[1], std::nullopt);
        else
            return false;
    }
    out = std::move(journal);
    return true;
}

} // namespace tw::web
