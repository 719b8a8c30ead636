#include "support/workbook.h"

#include <zip.h>

#include <stdexcept>

namespace lp::testing {

namespace {
bool isNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

std::string columnName(std::size_t column) {
  std::string name;
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}
}  // namespace

std::string sheetXml(const std::vector<std::vector<std::string>>& rows, std::vector<std::string>& shared) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string number = std::to_string(r + 1);
    xml += "<row r=\"" + number + "\">";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const std::string& cell = rows[r][c];
      if (cell.empty()) continue;
      const std::string at = " r=\"" + columnName(c) + number + "\"";
      if (isNumber(cell)) {
        xml += "<c" + at + "><v>" + cell + "</v></c>";
      } else if (r == 0) {
        shared.push_back(cell);
        xml += "<c" + at + " t=\"s\"><v>" + std::to_string(shared.size() - 1) + "</v></c>";
      } else {
        xml += "<c" + at + " t=\"inlineStr\"><is><t>" + escaped(cell) + "</t></is></c>";
      }
    }
    xml += "</row>";
  }
  return xml + "</sheetData></worksheet>";
}

std::string workbookBytes(const std::vector<SheetFixture>& sheets, bool date1904,
                          const std::vector<std::string>& written) {
  std::vector<std::pair<std::string, std::string>> parts;
  std::vector<std::string> shared;
  std::string list, relations;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    list += "<sheet name=\"" + escaped(sheets[i].name) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    relations += "<Relationship Id=\"rId" + n +
                 "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                 "Target=\"worksheets/sheet" +
                 n + ".xml\"/>";
    parts.emplace_back("xl/worksheets/sheet" + n + ".xml",
                       i < written.size() ? written[i] : sheetXml(sheets[i].rows, shared));
  }
  parts.emplace_back("xl/workbook.xml",
                     "<?xml version=\"1.0\"?>\n<workbook "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
                         std::string(date1904 ? "<workbookPr date1904=\"1\"/>" : "") + "<sheets>" + list +
                         "</sheets></workbook>");
  parts.emplace_back("xl/_rels/workbook.xml.rels",
                     "<?xml version=\"1.0\"?>\n<Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                         relations + "</Relationships>");
  std::string strings;
  for (const std::string& text : shared) strings += "<si><t>" + escaped(text) + "</t></si>";
  parts.emplace_back("xl/sharedStrings.xml", "<?xml version=\"1.0\"?>\n<sst>" + strings + "</sst>");

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
  if (!archive) throw std::runtime_error("libzip: cannot make an archive in memory");
  zip_source_keep(buffer);
  for (const auto& [name, text] : parts) {
    zip_source_t* part = zip_source_buffer(archive, text.data(), text.size(), 0);
    if (!part || zip_file_add(archive, name.c_str(), part, ZIP_FL_OVERWRITE) < 0)
      throw std::runtime_error("libzip: cannot add " + name);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("libzip: cannot finish the archive");
  std::string bytes;
  if (zip_source_open(buffer) == 0) {
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace lp::testing
