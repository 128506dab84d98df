# Every outside library comes from the system; scripts/packages names the Debian packages.

find_package(Threads REQUIRED)            # Threads::Threads
find_package(fmt REQUIRED)                # fmt::fmt
find_package(nlohmann_json REQUIRED)      # nlohmann_json::nlohmann_json
find_package(PkgConfig REQUIRED)

pkg_check_modules(Sodium REQUIRED IMPORTED_TARGET libsodium)          # PkgConfig::Sodium, and so on
pkg_check_modules(Utf8proc REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(ENet REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(SQLite REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image)
pkg_check_modules(Fontconfig REQUIRED IMPORTED_TARGET fontconfig)
