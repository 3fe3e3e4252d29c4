/*
 * Writes a page's strokes as a PDF of four objects: catalog, page tree, page and content stream.
 * The drawing is gathered first, because its length goes before it. The objects are then appended
 * to one string while their offsets are noted for the cross-reference table. References such as "3
 * 0 R" are fixed text, so the order of the objects must not change.
 */
#include "print/stroke_pdf.h"

#include <cstdio>
#include <string>

#include "print/escp_render.h"
#include "print/escp_strokes.h"

namespace paycalc {
namespace {

// Each formatted piece must stay under 160 characters, since snprintf returns the full length even
// when it cuts the text.
void Append(std::string& out, const char* format, auto... values) {
  char buffer[160];
  const int length = std::snprintf(buffer, sizeof buffer, format, values...);
  out.append(buffer, static_cast<std::size_t>(length));
}

}  // namespace

std::vector<std::uint8_t> RenderStrokePdf(const EscpPage& page) {
  // User space in page units from the top-left corner: one unit is 1/10 point.
  std::string content;
  Append(content, "0.1 0 0 -0.1 0 %.1f cm\n0.10 0.10 0.14 RG\n%.1f w 1 J\n", page.heightUnits / 10.0,
         EscpDotDiameterUnits);
  for (const DotStroke& stroke : PageStrokes(page)) {
    Append(content, "%d %d m %d %d l\n", stroke.from.x, stroke.from.y, stroke.to.x, stroke.to.y);
  }
  // One S paints the whole path gathered above.
  content += "S\n";

  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  const auto object = [&](const std::string& body) {
    // Noted before the header is written; the new count is also the object's number.
    offsets.push_back(pdf.size());
    Append(pdf, "%zu 0 obj\n", offsets.size());
    pdf += body;
    pdf += "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  std::string pageObject;
  Append(pageObject, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.1f %.1f] /Contents 4 0 R >>",
         page.widthUnits / 10.0, page.heightUnits / 10.0);
  object(pageObject);
  std::string stream;
  Append(stream, "<< /Length %zu >>\nstream\n", content.size());
  object(stream + content + "endstream");
  const std::size_t xref = pdf.size();
  Append(pdf, "xref\n0 %zu\n0000000000 65535 f \n", offsets.size() + 1);
  // Each entry must be exactly 20 bytes, so the space before the line feed counts.
  for (const std::size_t offset : offsets) Append(pdf, "%010zu 00000 n \n", offset);
  Append(pdf, "trailer\n<< /Size %zu /Root 1 0 R >>\nstartxref\n%zu\n%%%%EOF\n", offsets.size() + 1, xref);
  return std::vector<std::uint8_t>(pdf.begin(), pdf.end());
}

}  // namespace paycalc
