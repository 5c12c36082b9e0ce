#!/usr/bin/env bash
# readvalid: node lines with entities substituted, the validity verdict, and
# the order of its messages after a parse failure.
source "$(dirname "$0")/lib.sh"

# The documents are read from the scratch folder, so messages name them plainly.
cp "$DATA"/reader/* .

# item TEXT...: the node lines of one item element holding each TEXT.
item() { printf '1 1 item 0 0\n2 3 #text 0 1 %s\n1 15 item 0 0\n' "$@"; }
catalog=$'0 1 catalog 0 0\n' catalog_end=$'0 15 catalog 0 0\n' doctype=$'0 10 catalog 0 0\n'

check_file_argument_counts readvalid valid.xml

begin "a valid document, with the entity from its DTD substituted; the library calls"
run_logged readvalid valid.xml
expect_calls $'xmlCheckVersion LIBXML_VERSION\nxmlReaderForFile filename=valid.xml encoding=(null) options=2074\nxmlFreeTextReader\nxmlCleanupParser\nxmlMemoryDump\n'
expect_clean "$doctype$catalog$(item 'Sprocket by Acme Widgets' Gear)"$'\n'"$catalog_end"

begin "a DTD named by a URL that a catalog maps to a local file: read from it, valid"
XML_CATALOG_FILES=$DATA/xml-catalog.xml run readvalid system-id.xml
expect_clean "$doctype$catalog$(item 'Sprocket by Acme Widgets')"$'\n'"$catalog_end"

begin "an invalid document: every node line, then the verdict"
run readvalid invalid.xml
expect_status 0
expect_err_after_library $'Document invalid.xml does not validate\n'
expect_out "$doctype$catalog$(item 'No sku')"$'\n1 1 note 0 0\n2 3 #text 0 1 not declared\n1 15 note 0 0\n'"$catalog_end"

begin "a document without a document type declaration does not validate"
run readvalid nodtd.xml
expect_status 0
expect_err_after_library $'Document nodtd.xml does not validate\n'
expect_out "$catalog$(item Sprocket)"$'\n'"$catalog_end"

begin "the shared node line: cut values, empty and absent values, empty tags"
# values.xml has no DTD, so it does not validate; its lines are readdump's.
run readvalid values.xml
expect_status 0
expect_err_after_library $'Document values.xml does not validate\n'
expect_out_file values.lines

begin "a valid start broken part-way: node lines, then the parse failure only"
run readvalid broken-valid.xml
expect_status 0
expect_err_after_library $'broken-valid.xml : failed to parse\n'
expect_out_prefix "$doctype$catalog$(item "part "{10..69})"$'\n' "$doctype$catalog$(item 'part 10')"$'\n'

begin "an invalid start broken part-way: the verdict, the reader released, then the parse failure"
CALL_LOG_TO=/dev/stderr run_logged readvalid broken-invalid.xml
expect_status 0
expect_err_after_library "$(for_this_release $'Document broken-invalid.xml does not validate\nxmlFreeTextReader\nbroken-invalid.xml : failed to parse\nxmlCleanupParser\nxmlMemoryDump\n')"$'\n'
expect_out_prefix "$doctype$catalog$(item 'No sku' "part "{10..69})"$'\n' "$doctype$catalog$(item 'No sku')"$'\n'

finish
