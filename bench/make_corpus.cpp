// make_corpus: writes a deterministic XML corpus for the benchmarks, the same
// bytes on every run. Usage: make_corpus data|text SIZE-MB OUTPUT-FILE
//                            make_corpus files COUNT DIRECTORY
// "data" is a catalogue of many small records (attributes, a namespace,
// comments, entity references, CDATA, short text), "text" a book of long
// paragraphs; both carry an internal DTD they are valid against. "files"
// writes COUNT small catalogues of a few records each.
//
// Each statement draws at most one random number, so the order of the draws
// (and the corpus) does not depend on the compiler's order of evaluation.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A fixed-seed xorshift generator, so a corpus depends only on its arguments:
// the next number below BOUND.
std::size_t below(std::size_t bound)
{
    static std::uint64_t state = 0x9e3779b97f4a7c15u;
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::size_t>(state % bound);
}

constexpr std::string_view words[] = {
    "alpha", "river", "stone", "quiet", "harbour", "lantern", "meadow", "copper", "winter", "signal",
    "garden", "orbit", "paper", "silver", "thunder", "valley", "ember", "falcon", "glass", "island",
    "journey", "kettle", "lemon", "marble", "north", "ocean", "pepper", "quartz", "rocket", "saddle",
    "timber", "umbra", "velvet", "willow", "xenon", "yonder", "zephyr", "anchor", "breeze", "canyon",
    "élan", "über", "naïve", "café", "smörgås", "fjord", "żubr", "ñandú",
};

constexpr std::string_view data_prolog = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE catalog [
<!ELEMENT catalog (record)*>
<!ATTLIST catalog xmlns:m CDATA #FIXED "urn:x-bench:meta" batch CDATA #IMPLIED>
<!ELEMENT record (title, author+, price, m:stock, tags, review?, flag?)>
<!ATTLIST record id CDATA #REQUIRED kind (book|disc|map) "book" status (active|retired) "active">
<!ELEMENT title (#PCDATA)>
<!ELEMENT author (#PCDATA)>
<!ATTLIST author role CDATA #IMPLIED>
<!ELEMENT price (#PCDATA)>
<!ATTLIST price currency (EUR|USD|GBP) #REQUIRED>
<!ELEMENT m:stock (#PCDATA)>
<!ATTLIST m:stock m:where CDATA #IMPLIED>
<!ELEMENT tags (tag)*>
<!ELEMENT tag (#PCDATA)>
<!ELEMENT review (#PCDATA)>
<!ATTLIST review stars CDATA #REQUIRED>
<!ELEMENT flag EMPTY>
<!ENTITY pub "Example Publishing &amp; Sons">
]>
<catalog xmlns:m="urn:x-bench:meta" batch="7">
)xml";

constexpr std::string_view text_prolog = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE book [
<!ELEMENT book (chapter)*>
<!ELEMENT chapter (title, para+)>
<!ATTLIST chapter n CDATA #REQUIRED lang CDATA "en">
<!ELEMENT title (#PCDATA)>
<!ELEMENT para (#PCDATA|em)*>
<!ELEMENT em (#PCDATA)>
<!ENTITY author "A. N. Author">
]>
<book>
)xml";

// COUNT words, then the text AFTER.
void append_words(std::string &out, std::size_t count, std::string_view after = "")
{
    for (std::size_t i = 0; i < count; ++i) {
        out += i != 0 ? " " : "";
        out += words[below(std::size(words))];
    }
    out += after;
}

// One record of about 600 bytes. Its id is unique; other values come from
// small vocabularies, as in a typical export.
void append_record(std::string &out, std::uint64_t index)
{
    static constexpr std::string_view kinds[] = {"book", "disc", "map"};
    static constexpr std::string_view currencies[] = {"EUR", "USD", "GBP"};
    const std::string id = std::to_string(index);

    out += index % 50 == 0 ? "  <!-- records from " + id + " -->\n" : "";
    out += "  <record id=\"r" + id + "\" kind=\"" + std::string(kinds[below(std::size(kinds))]) + '"';
    out += below(8) == 0 ? " status=\"retired\">\n    <title>" : ">\n    <title>";
    append_words(out, 2 + below(5), "</title>\n");
    for (std::size_t i = 0, authors = 1 + below(3); i < authors; ++i) {
        out += i == 1 ? "    <author role=\"editor\">" : "    <author>";
        append_words(out, 2);
        out += below(6) == 0 ? " for &pub;</author>\n" : "</author>\n";
    }
    out += "    <price currency=\"" + std::string(currencies[below(std::size(currencies))]) + "\">";
    out += std::to_string(below(200)) + '.';
    out += std::to_string(10 + below(90)) + "</price>\n    <m:stock m:where=\"shelf ";
    out += std::to_string(below(40)) + "\">";
    out += std::to_string(below(1000)) + "</m:stock>\n    <tags>";
    for (std::size_t tags = below(5); tags > 0; --tags) {
        append_words(out += "<tag>", 1, "</tag>");
    }
    out += "</tags>\n";
    if (index % 10 == 0) {
        out += "    <review stars=\"" + std::to_string(1 + below(5)) + "\"><![CDATA[";
        append_words(out, 8 + below(12), " <3 & more]]></review>\n");
    }
    out += below(4) == 0 ? "    <flag/>\n  </record>\n" : "  </record>\n";
}

// One chapter: a title and several paragraphs of 100 to 2000 bytes of running
// text with the odd emphasis and entity reference.
void append_chapter(std::string &out, std::uint64_t index)
{
    out += "  <chapter n=\"" + std::to_string(index) + "\">\n    <title>";
    append_words(out, 3 + below(4), "</title>\n");
    for (std::size_t paras = 3 + below(6); paras > 0; --paras) {
        out += "    <para>";
        for (std::size_t sentences = 2 + below(24); sentences > 0; --sentences) {
            append_words(out, 4 + below(10));
            if (below(9) == 0) {
                append_words(out += ", said <em>", 1 + below(2), "</em>");
            } else if (below(15) == 0) {
                out += " by &author;";
            }
            out += ".\n      ";
        }
        out += "end.</para>\n";
    }
    out += "  </chapter>\n";
}

// Writes TEXT to FILE and empties it; false when the write failed.
bool flush(std::FILE *file, std::string &text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    text.clear();
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string_view kind = argc == 4 ? argv[1] : "";
    if (kind != "data" && kind != "text" && kind != "files") {
        std::fputs("usage: make_corpus data|text SIZE-MB OUTPUT-FILE\n"
                   "       make_corpus files COUNT DIRECTORY\n",
                   stderr);
        return 2;
    }
    const unsigned long amount = std::strtoul(argv[2], nullptr, 10);
    const bool files = kind == "files";

    // One file of AMOUNT MiB, written a MiB at a time, or AMOUNT files of one
    // to four records, numbered on from file to file.
    std::uint64_t record = 1;
    const auto append = kind == "text" ? append_chapter : append_record;
    for (unsigned long n = 0; n < (files ? amount : 1); ++n) {
        char leaf[32];
        std::snprintf(leaf, sizeof leaf, "/f%05lu.xml", n);
        const std::string name = argv[3] + std::string(files ? leaf : "");
        std::FILE *file = std::fopen(name.c_str(), "wb");
        if (file == nullptr) {
            std::perror(name.c_str());
            return 1;
        }
        std::string out(kind == "text" ? text_prolog : data_prolog);
        bool ok = true;
        if (files) {
            for (std::size_t records = 1 + below(4); records > 0; --records) {
                append_record(out, record++);
            }
        }
        for (std::uint64_t index = 1, written = 0; !files && written + out.size() < (std::uint64_t{amount} << 20); ++index) {
            append(out, index);
            if (out.size() >= (1u << 20)) {
                written += out.size();
                ok = flush(file, out) && ok;
            }
        }
        out += kind == "text" ? "</book>\n" : "</catalog>\n";
        ok = flush(file, out) && ok;
        if (std::fclose(file) != 0 || !ok) {
            std::perror(name.c_str());
            return 1;
        }
    }
    return 0;
}
