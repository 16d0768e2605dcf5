# Dependencies, all from Debian packages, linked dynamically.
find_package(Threads REQUIRED)
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(yaml-cpp REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS filesystem system regex date_time)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)

function(tolva_link_dependencies target)
  target_link_libraries(${target}
      # The service client's public header hands out JSON values.
      PUBLIC Threads::Threads nlohmann_json::nlohmann_json
      PRIVATE EXPAT::EXPAT ZLIB::ZLIB PNG::PNG yaml-cpp
              Boost::filesystem Boost::system Boost::regex Boost::date_time
              PkgConfig::LIBZIP PkgConfig::HIREDIS PkgConfig::NETTLE ${CMAKE_DL_LIBS} rt)
endfunction()
