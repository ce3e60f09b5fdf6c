#pragma once
// Drawing files: DXF R2000 (AC1015) written and read through dxflib. Chinese text is stored in GBK
// with $DWGCODEPAGE ANSI_936; characters GBK lacks are written as \U+XXXX. Reading decodes by the
// file's $DWGCODEPAGE and the \U+XXXX escapes.

#include "drawing/document.h"

#include <filesystem>
#include <memory>
#include <string>

namespace qv::drawing {

/// The DXF text of a document. Deterministic: the same document gives the same bytes.
std::string WriteDxf(const Document& document);

/// Writes the document to `path` through a temporary file in the same folder and a rename, so a
/// failed save leaves an existing file untouched. Throws CadError.
void WriteDxfFile(const Document& document, const std::filesystem::path& path);

/// Reads a DXF file into a new document whose calls go to `log` (a log of its own when null).
/// Entities get new handles. Throws CadError, and nothing else, when the file cannot be read: it is
/// missing, not a regular file or larger than files::kMaxTextFileBytes, a line is longer than the
/// DXF library reads, or a count announces more values than its record holds.
std::unique_ptr<Document> ReadDxfFile(const std::filesystem::path& path, std::shared_ptr<CallLog> log = nullptr);

} // namespace qv::drawing
