// Test helper, not one of the programs: preloaded into a program under test
// (LD_PRELOAD), it logs each XML library call the program makes, one line per
// call, to the file CALL_LOG, and appends the bytes the program hands to the
// parser to CALL_LOG.data: the order and arguments of the calls, which the
// output cannot show. The library's calls into its own exported functions
// (xmlInitParser from inside xmlReadFile in newer releases) pass without a line.
//
// The program's calls of the functions named in CALL_LOG_REFUSE (blank-separated)
// get the library's failure answer instead, unlogged: no input makes the library
// answer so, but what the program does then is in its contract. A refused
// xmlGetLastError reports a failed allocation, as 2.9.14 may after handing back
// a document it could not finish. The reader queries of a number named in
// CALL_LOG_WIDEST answer INT_MIN, which a node line must have room for.

#include "common/library.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xinclude.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>
#include <libxml/xmlreader.h>
#include <libxml/xpath.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The buffers and documents seen, so that a line can say which one a call received.
const void *buffers[16];
int buffer_count = 0;
const void *parsed_document = nullptr;

template <typename Function>
Function next_definition(Function, const char *name)
{
    void *symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr) {
        std::fprintf(stderr, "call_log: %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(symbol);
}

// The start of the loaded object that holds an address, or null.
const void *object_of(const void *address)
{
    Dl_info info{};
    return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

// Whether a wrapper was called from the program's own executable. The
// library's calls into itself come from the library, its destructor's from the
// loader, and where it ends a function with a jump to another (xmlCheckVersion
// into xmlInitParser) from the wrapper, which is built without such jumps.
bool called_by_program(const void *caller)
{
    static const void *program = object_of(reinterpret_cast<const void *>(getauxval(AT_PHDR)));
    return program != nullptr && object_of(caller) == program;
}

void append(const char *suffix, const void *bytes, size_t size)
{
    const char *log = std::getenv("CALL_LOG");
    if (log == nullptr || size == 0) {
        return;
    }
    const std::string path = std::string(log) + suffix;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) {
        return;
    }
    if (write(fd, bytes, size) != static_cast<ssize_t>(size)) {
        std::fputs("call_log: short write\n", stderr);
    }
    close(fd);
}

__attribute__((format(printf, 1, 2))) void log_line(const char *format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line - 1, format, arguments);
    va_end(arguments);
    if (length < 0) {
        return;
    }
    size_t size = std::min(static_cast<size_t>(length), sizeof line - 2);
    line[size++] = '\n';
    append("", line, size);
}

// Numbers each distinct buffer address in the order first seen: 1, 2, ...
int buffer_number(const void *buffer)
{
    const void **found = std::find(buffers, buffers + buffer_count, buffer);
    if (found == buffers + buffer_count) {
        if (buffer_count == 16) {
            return 0;
        }
        buffers[buffer_count++] = buffer;
    }
    return static_cast<int>(found - buffers) + 1;
}

const char *text(const char *value)
{
    return value != nullptr ? value : "(null)";
}

const char *document_name(const void *doc)
{
    return doc == nullptr ? "(null)" : doc == parsed_document ? "parsed" : "other";
}

// The bytes a program call hands to the parser.
void data(bool logged, const char *bytes, int size)
{
    if (logged && size > 0) {
        append(".data", bytes, static_cast<size_t>(size));
    }
}

// A document a parse handed to the program is "parsed" in later lines.
xmlDocPtr parsed(bool logged, xmlDocPtr doc)
{
    return logged ? (parsed_document = doc, doc) : doc;
}

bool listed(const char *variable, const char *name)
{
    const char *list = std::getenv(variable);
    return list != nullptr && (" " + std::string(list) + " ").find(" " + std::string(name) + " ") != std::string::npos;
}

} // namespace

// Each wrapper looks up the library's definition once, then logs or refuses the program's call.
#define FORWARD(name) static const auto real = next_definition(&name, #name)
#define FROM_PROGRAM called_by_program(__builtin_return_address(0))
#define REFUSED(name) (FROM_PROGRAM && listed("CALL_LOG_REFUSE", #name))
#define WIDEST(name) (FROM_PROGRAM && listed("CALL_LOG_WIDEST", #name))
// A reader's query of a number: -1 when refused, INT_MIN when widest.
#define NUMBER_QUERY(name)                                                                                             \
    int name(xmlTextReaderPtr reader)                                                                                  \
    {                                                                                                                  \
        FORWARD(name);                                                                                                 \
        return REFUSED(name) ? -1 : WIDEST(name) ? INT_MIN : real(reader);                                             \
    }

// A call logged by its name and, if given, a format and its values, then made as CALL (real: the library's).
#define LOGGED(result, name, parameters, call, ...)                                                                    \
    result name parameters                                                                                             \
    {                                                                                                                  \
        FORWARD(name);                                                                                                 \
        if (FROM_PROGRAM) {                                                                                            \
            log_line(#name __VA_OPT__(" " __VA_ARGS__));                                                               \
        }                                                                                                              \
        return call;                                                                                                   \
    }

// A call not logged, answered with FAILURE instead when refused.
#define REFUSABLE(result, name, parameters, arguments, failure)                                                        \
    result name parameters                                                                                             \
    {                                                                                                                  \
        FORWARD(name);                                                                                                 \
        return REFUSED(name) ? (failure) : real arguments;                                                             \
    }

extern "C" {

LOGGED(void, xmlCheckVersion, (int version), real(version), "%s",
       version == LIBXML_VERSION ? "LIBXML_VERSION" : std::to_string(version).c_str())

LOGGED(xmlParserCtxtPtr, xmlCreatePushParserCtxt,
       (xmlSAXHandlerPtr sax, void *user_data, const char *chunk, int size, const char *filename),
       (data(FROM_PROGRAM, chunk, size), real(sax, user_data, chunk, size, filename)),
       "sax=%s user_data=%s buffer=%d size=%d filename=%s", sax ? "set" : "(null)", user_data ? "set" : "(null)",
       buffer_number(chunk), size, text(filename))
LOGGED(int, xmlParseChunk, (xmlParserCtxtPtr ctxt, const char *chunk, int size, int terminate),
       (data(FROM_PROGRAM, chunk, size), real(ctxt, chunk, size, terminate)), "buffer=%d size=%d terminate=%d",
       buffer_number(chunk), size, terminate)

void xmlFreeParserCtxt(xmlParserCtxtPtr ctxt)
{
    FORWARD(xmlFreeParserCtxt);
    if (FROM_PROGRAM) {
        if (ctxt != nullptr && ctxt->myDoc != nullptr) {
            parsed_document = ctxt->myDoc;
        }
        log_line("xmlFreeParserCtxt%s", ctxt != nullptr ? "" : " (null)");
    }
    real(ctxt);
}

LOGGED(xmlDocPtr, xmlCtxtReadFile, (xmlParserCtxtPtr ctxt, const char *filename, const char *encoding, int options),
       parsed(FROM_PROGRAM, real(ctxt, filename, encoding, options)), "filename=%s encoding=%s options=%d",
       text(filename), text(encoding), options)
LOGGED(xmlDocPtr, xmlReadFile, (const char *filename, const char *encoding, int options),
       parsed(FROM_PROGRAM, real(filename, encoding, options)), "filename=%s encoding=%s options=%d", text(filename),
       text(encoding), options)
LOGGED(xmlDocPtr, xmlParseFile, (const char *filename), parsed(FROM_PROGRAM, real(filename)), "filename=%s",
       text(filename))

LOGGED(xmlDocPtr, xmlReadMemory, (const char *buffer, int size, const char *URL, const char *encoding, int options),
       (data(FROM_PROGRAM, buffer, size), parsed(FROM_PROGRAM, real(buffer, size, URL, encoding, options))),
       "size=%d URL=%s encoding=%s options=%d", size, text(URL), text(encoding), options)

LOGGED(void, xmlFreeDoc, (xmlDocPtr cur), real(cur), "%s", document_name(cur))
LOGGED(int, xmlDocDump, (FILE *stream, xmlDocPtr cur), real(stream, cur), "%s %s",
       stream == stdout ? "stdout" : "other", document_name(cur))
LOGGED(void, xmlDocDumpFormatMemory, (xmlDocPtr cur, xmlChar **mem, int *size, int format),
       real(cur, mem, size, format), "%s format=%d", document_name(cur), format)
LOGGED(xmlTextReaderPtr, xmlReaderForFile, (const char *filename, const char *encoding, int options),
       real(filename, encoding, options), "filename=%s encoding=%s options=%d", text(filename), text(encoding),
       options)
LOGGED(int, xmlReaderNewFile, (xmlTextReaderPtr reader, const char *filename, const char *encoding, int options),
       real(reader, filename, encoding, options), "filename=%s encoding=%s options=%d", text(filename),
       text(encoding), options)
LOGGED(void, xmlInitParser, (void), real())
LOGGED(xmlParserCtxtPtr, xmlNewParserCtxt, (void), real())
LOGGED(void, xmlCleanupParser, (void), real())
LOGGED(void, xmlResetLastError, (void), real())
LOGGED(void, xmlFreeNode, (xmlNodePtr node), real(node))
LOGGED(void, xmlFreeTextReader, (xmlTextReaderPtr reader), real(reader))
LOGGED(void, xmlXPathFreeObject, (xmlXPathObjectPtr object), real(object))
LOGGED(void, xmlXPathFreeContext, (xmlXPathContextPtr context), real(context))
#if XMLTOOLS_HAVE_MEMORY_DUMP
LOGGED(void, xmlMemoryDump, (void), real())
#endif

REFUSABLE(int, xmlRegisterInputCallbacks,
          (xmlInputMatchCallback match, xmlInputOpenCallback opener, xmlInputReadCallback reader,
           xmlInputCloseCallback closer),
          (match, opener, reader, closer), -1)
REFUSABLE(xmlNodePtr, xmlNewDocText, (const xmlDoc *doc, const xmlChar *content), (doc, content), nullptr)
// Refused, no inclusion is made, as 2.9.14 answers after a failed allocation it absorbed.
REFUSABLE(int, xmlXIncludeProcess, (xmlDocPtr doc), (doc), 0)
REFUSABLE(const xmlChar *, xmlTextReaderConstName, (xmlTextReaderPtr reader), (reader), nullptr)
REFUSABLE(xmlDocPtr, xmlTextReaderCurrentDoc, (xmlTextReaderPtr reader), (reader), nullptr)
NUMBER_QUERY(xmlTextReaderIsEmptyElement)
NUMBER_QUERY(xmlTextReaderHasValue)
NUMBER_QUERY(xmlTextReaderNodeType)
NUMBER_QUERY(xmlTextReaderDepth)

decltype(xmlGetLastError()) xmlGetLastError()
{
    FORWARD(xmlGetLastError);
    static xmlError out_of_memory{};
    out_of_memory.code = XML_ERR_NO_MEMORY;
    return REFUSED(xmlGetLastError) ? &out_of_memory : real();
}

} // extern "C"
