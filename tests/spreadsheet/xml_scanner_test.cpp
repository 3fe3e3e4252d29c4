// The fast sheet XML reader: the events of the plain XML spreadsheets write, the
// same as expat's however the bytes are cut and wherever a handler pauses, and every
// construct or fault it does not decide left to expat (Unsure) rather than read.
#include "platform/spreadsheet/xml_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/spreadsheet/xml_events.h"

namespace paycalc {
namespace {

// The events written out one after another, text run together.
class Record final : public XmlEvents {
 public:
  explicit Record(unsigned pauseEvery = 0) : pauseEvery_(pauseEvery) {}
  void Start(std::string_view name, const XML_Char** attributes) override {
    out += "<" + std::string(name);
    for (; attributes[0] != nullptr; attributes += 2)
      out += " " + std::string(attributes[0]) + "=[" + attributes[1] + "]";
    out += ">";
    Count();
  }
  void End(std::string_view name) override {
    out += "</" + std::string(name) + ">";
    Count();
  }
  void Text(std::string_view text) override {
    out += text;
    Count();
  }
  std::string out;

 private:
  void Count() {
    if (pauseEvery_ != 0 && ++events_ % pauseEvery_ == 0) pause = true;
  }
  unsigned pauseEvery_;
  unsigned events_ = 0;
};

// Reads `xml` in pieces of `piece` bytes; the record, and whether it was read to the end.
template <typename Reader>
bool ReadAll(Reader& reader, std::string_view xml, std::size_t piece) {
  for (std::size_t at = 0;;) {
    const std::string_view bytes = xml.substr(at, piece);
    at += bytes.size();
    const bool last = at >= xml.size();
    auto status = reader.Feed(bytes, last);
    while (status == Reader::Status::Paused) status = reader.Resume();
    if (status != Reader::Status::Taken) return false;
    if (last) return true;
  }
}

std::string Expat(std::string_view xml) {
  Record record;
  XmlPart part("part", record);
  EXPECT_TRUE(ReadAll(part, xml, xml.size())) << xml;
  return record.out;
}

TEST(XmlScanner, GivesExpatsEventsHoweverTheBytesAreCutAndPaused) {
  const std::string documents[] = {
      // As a spreadsheet program saves content.xml: declaration, prefixes, typed cells.
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content office:version=\"1.3\">"
      "<office:body><table:table table:name=\"Staff\"><table:table-row>"
      "<table:table-cell office:value-type=\"float\" office:value=\"43050\"><text:p>43050</text:p>"
      "</table:table-cell><table:table-cell table:number-columns-repeated=\"3\"/>"
      "<table:table-cell><text:p>สมชาย<text:s text:c=\"2\"/>ใจดี</text:p></table:table-cell>"
      "</table:table-row></table:table></office:body></office:document-content>",
      // As a sheet part of an .xlsx: standalone, a carriage return after the declaration.
      "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8' standalone=\"yes\"?>\r\n<worksheet><sheetData>"
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a  b </t></is></c>"
      "<c r=\"B1\"><v>4.305E4</v></c></row></sheetData></worksheet>\n",
      // References in text and values, blanks inside tags, and a value's tab and line feed.
      "<a  x = 'q&quot;&apos;&lt;&gt;&amp;'\ty=\"&#65;&#x0E01;&#x1F600;\"\n z=\"1\t2\n3\">"
      "x &lt; y &amp;&amp; z&#10;&#9;]]&gt; > ]\n<b/><c></c ></a>",
      "<only/>",
  };
  for (const std::string& xml : documents) {
    const std::string expected = Expat(xml);
    for (const std::size_t piece : {xml.size(), std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
      for (const unsigned pauseEvery : {0u, 1u, 3u}) {
        Record record(pauseEvery);
        XmlScanner scanner(record);
        EXPECT_TRUE(ReadAll(scanner, xml, piece)) << xml << " in pieces of " << piece;
        EXPECT_EQ(record.out, expected) << xml << " in pieces of " << piece << ", pausing every " << pauseEvery;
      }
    }
  }
}

TEST(XmlScanner, LeavesToExpatWhatItDoesNotDecide) {
  const char* const documents[] = {
      "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
      "<a><!-- a comment --></a>",
      "<a><![CDATA[x]]></a>",
      "<a><?pi x?></a>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
      "<?xml version=\"1.1\"?><a/>",
      "\xFF\xFE<\0a\0/\0>\0",
      "<a>&unknown;</a>",
      "<a>&#0;</a>",
      "<a>&#13;</a>",
      "<a>&#xD800;</a>",
      "<a>&amp</a>",
      "<a>line\r\nend</a>",
      "<a x=\"1\r\n2\"/>",
      "<a>\x01</a>",
      "<a>]]></a>",
      "<a>\xC3</a>",
      "<a>\xED\xA0\x80</a>",
      "<a>\xEF\xBF\xBE</a>",
      "<a\xC3\xA9/>",
      "<\xC3\xA9/>",
      "<a></b>",
      "<a><b></a></b>",
      "</a>",
      "<a x=\"1\" x=\"2\"/>",
      "<a x=\"1\"y=\"2\"/>",
      "<a x=1/>",
      "<a x=\"<\"/>",
      "<a/><b/>",
      "<a/>junk",
      "text<a/>",
      "<a>",
      "<a><b>",
      "",
      "   ",
  };
  for (const std::string_view xml : documents) {
    for (const std::size_t piece : {std::max<std::size_t>(xml.size(), 1), std::size_t{1}}) {
      Record record;
      XmlScanner scanner(record);
      EXPECT_FALSE(ReadAll(scanner, xml, piece)) << "read as plain: " << xml;
    }
  }
}

TEST(XmlScanner, LeavesToExpatATokenOrTextTooLongToHoldOrElementsTooDeep) {
  std::string deep;
  for (std::size_t i = 0; i <= XmlScanner::MaxDepth; ++i) deep += "<a>";
  for (std::size_t i = 0; i <= XmlScanner::MaxDepth; ++i) deep += "</a>";
  const std::string documents[] = {
      "<a x=\"" + std::string(2 * XmlScanner::MaxTokenBytes, 'v') + "\"/>",
      "<a>" + std::string(2 * XmlScanner::MaxTokenBytes, 't') + "</a>",
      deep,
  };
  for (const std::string& xml : documents) {
    Record record;
    XmlScanner scanner(record);
    EXPECT_FALSE(ReadAll(scanner, xml, 64 * 1024)) << xml.substr(0, 40);
  }
}

// A handler's fault is not the scanner's to report: the part is read again by expat.
TEST(XmlScanner, AHandlersFaultLeavesThePartToExpat) {
  class Faulting final : public XmlEvents {
   public:
    void Start(std::string_view name, const XML_Char**) override {
      if (name == "bad") fault = "a bad element";
    }
    void End(std::string_view) override {}
    void Text(std::string_view) override {}
  } events;
  XmlScanner scanner(events);
  EXPECT_EQ(scanner.Feed("<a><good/><bad/></a>", true), XmlScanner::Status::Unsure);
}

}  // namespace
}  // namespace paycalc
