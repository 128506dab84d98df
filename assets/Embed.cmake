# Writes OUTPUT, the source file that defines Mirabo::Assets::All() from the SVG files under FOLDER.

file(GLOB_RECURSE pictures RELATIVE ${FOLDER} ${FOLDER}/*.svg)
foreach(picture IN LISTS pictures)
  file(READ ${FOLDER}/${picture} bytes)
  string(REGEX REPLACE "\\.svg$" "" name ${picture})
  string(APPEND entries "      {\"${name}\", R\"svg(${bytes})svg\"},\n")
endforeach()

file(WRITE ${OUTPUT} "#include \"assets/Assets.h\"

std::span<const Mirabo::Assets::Asset> Mirabo::Assets::All() {
  static constexpr Asset Embedded[] = {
${entries}  };
  return Embedded;
}
")
