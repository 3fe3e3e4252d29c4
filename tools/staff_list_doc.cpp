// The pay ladders of docs/staff-lists.md, made from the program's own table so that
// the page can never differ from what a staff list is checked against.
//
//   staff_list_doc                 writes the ladders' section to standard output
//   staff_list_doc --check FILE    exit 1 (saying so) when FILE's section is not it
//   staff_list_doc --update FILE   puts it into FILE between its two markers
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "common/amount_format.h"
#include "pay/answer_rules.h"
#include "pay/ladder.h"

namespace {

constexpr const char* Begin = "<!-- ladders: made by tools/staff_list_doc, do not edit -->\n";
constexpr const char* End = "<!-- end of ladders -->\n";

std::string Ladders() {
  std::string text = Begin;
  text += "\n| grade (ระดับ) | rungs (ขั้นเงินเดือน), baht a month | allowance asked (ถามเงินประจำตำแหน่ง) |\n";
  text += "|---|---|---|\n";
  for (int grade = paycalc::LowestGrade; grade <= paycalc::HighestGrade; ++grade) {
    text += "| " + std::to_string(grade) + " | ";
    bool first = true;
    for (const paycalc::Amount rung : paycalc::LadderRungs(grade)) {
      if (!first) text += ", ";
      first = false;
      const paycalc::ShortText shown = paycalc::FormatAmount(rung, 1, 0);
      text.append(reinterpret_cast<const char*>(shown.codes.data()), shown.size());
    }
    text += std::string(" | ") + (paycalc::AsksAllowance(static_cast<std::int16_t>(grade)) ? "yes" : "no") + " |\n";
  }
  text += "\n";
  text += End;
  return text;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return static_cast<bool>(in);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string ladders = Ladders();
  if (argc == 1) {
    std::cout << ladders;
    return 0;
  }
  if (argc != 3 || (std::string(argv[1]) != "--check" && std::string(argv[1]) != "--update")) {
    std::fprintf(stderr, "usage: %s [--check FILE | --update FILE]\n", argv[0]);
    return 64;
  }
  const std::string path = argv[2];
  std::string text;
  if (!ReadFile(path, text)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], path.c_str());
    return 2;
  }
  const std::size_t begin = text.find(Begin);
  const std::size_t end = begin == std::string::npos ? std::string::npos : text.find(End, begin);
  if (end == std::string::npos) {
    std::fprintf(stderr, "%s: %s has no ladders' markers\n", argv[0], path.c_str());
    return 1;
  }
  const std::string current = text.substr(begin, end + std::string(End).size() - begin);
  if (std::string(argv[1]) == "--check") {
    if (current == ladders) return 0;
    std::fprintf(stderr, "%s: the ladders in %s are not the program's: run %s --update %s\n", argv[0], path.c_str(),
                 argv[0], path.c_str());
    return 1;
  }
  text.replace(begin, current.size(), ladders);
  std::ofstream(path, std::ios::binary) << text;
  return 0;
}
