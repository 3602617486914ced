// quillfen-rescomp: the build step for window resources.
//   quillfen-rescomp compile IN.txt OUT.cpp NAME   compiles the text form into the component
//                                                 stream, embedded as quillfen::resources::NAME
//   quillfen-rescomp hex FILE                     prints FILE as a byte block for the text form
#include "toolkit/ComponentStream.h"
#include "toolkit/ResourceText.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  if (!file)
    throw std::runtime_error("Cannot open file \"" + path + "\"");
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string CppSource(const std::string& stream, const std::string& name, const std::string& origin)
{
  std::ostringstream out;
  out << "// Compiled from " << origin << " by quillfen-rescomp; do not edit.\n"
      << "#include <string_view>\n\nnamespace quillfen::resources {\n\nnamespace {\nconst unsigned char Bytes[] = {";
  for (std::size_t i = 0; i < stream.size(); ++i)
    out << (i % 16 == 0 ? "\n  " : " ") << static_cast<unsigned>(static_cast<unsigned char>(stream[i])) << ",";
  out << "\n};\n}  // namespace\n\nextern const std::string_view " << name << ";\nconst std::string_view " << name
      << "(reinterpret_cast<const char*>(Bytes), sizeof Bytes);\n\n}  // namespace quillfen::resources\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "compile" && argc == 5) {
      const std::string stream = quillfen::WriteComponentStream(quillfen::ParseResourceText(ReadAll(argv[2])));
      std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
      out << CppSource(stream, argv[4], argv[2]);
      if (!out.flush())
        throw std::runtime_error(std::string("Cannot write file \"") + argv[3] + "\"");
      return 0;
    }
    if (command == "hex" && argc == 3) {
      std::cout << quillfen::HexBlock(ReadAll(argv[2]), "") << '\n';
      return 0;
    }
  } catch (const std::exception& error) {
    std::cerr << "quillfen-rescomp: " << (argc > 2 ? argv[2] : "") << ": " << error.what() << '\n';
    return 1;
  }
  std::cerr << "usage: quillfen-rescomp compile IN.txt OUT.cpp NAME | hex FILE\n";
  return 2;
}
