# Modules that several suites load: the stand-in inner-process dictionary, a
# module with embedded resources, a probe that loads the library with dlopen
# into a process that does not link it, and a plug-in with its host. Made
# once; a suite asks for them with tolva_test_use_modules(<target>).
add_library(tolva_test_dictionary MODULE ${PROJECT_SOURCE_DIR}/tests/support/dictionary/InnerProcessDictionary.cpp)
set_target_properties(tolva_test_dictionary PROPERTIES
    OUTPUT_NAME InnerProcessDictionary_Win32 PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/modules)
tolva_apply_warnings(tolva_test_dictionary)

add_library(tolva_test_rsrc_module MODULE ${PROJECT_SOURCE_DIR}/tests/support/modules/TestModule.cpp)
set_target_properties(tolva_test_rsrc_module PROPERTIES
    OUTPUT_NAME TestModule PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/modules)
tolva_embed_resources(tolva_test_rsrc_module ${PROJECT_SOURCE_DIR}/tests/support/modules/rsrc
    VERSION "1.2.3.4" PRIVATE_BUILD "test build")
tolva_apply_warnings(tolva_test_rsrc_module)

add_executable(tolva_test_load_probe ${PROJECT_SOURCE_DIR}/tests/support/modules/LibraryLoadProbe.cpp)
target_include_directories(tolva_test_load_probe PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(tolva_test_load_probe PRIVATE ${CMAKE_DL_LIBS})
tolva_apply_warnings(tolva_test_load_probe)

# A plug-in that links the library and the host that loads, uses and unloads
# it (and with it the library) in a process of its own.
add_library(tolva_test_unload_plugin MODULE ${PROJECT_SOURCE_DIR}/tests/support/modules/UnloadPlugin.cpp)
set_target_properties(tolva_test_unload_plugin PROPERTIES
    OUTPUT_NAME UnloadPlugin PREFIX "" SUFFIX ".so"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/modules)
target_link_libraries(tolva_test_unload_plugin PRIVATE TolvaLib)
target_compile_options(tolva_test_unload_plugin PRIVATE ${TOLVA_NO_GNU_UNIQUE})
tolva_embed_resources(tolva_test_unload_plugin ${PROJECT_SOURCE_DIR}/tests/support/modules/unload_rsrc VERSION "1.0.0.1")
tolva_apply_warnings(tolva_test_unload_plugin)

add_executable(tolva_test_unload_host ${PROJECT_SOURCE_DIR}/tests/support/modules/UnloadHost.cpp)
target_link_libraries(tolva_test_unload_host PRIVATE ${CMAKE_DL_LIBS})
tolva_apply_warnings(tolva_test_unload_host)

# The stand-in browser-engine module with the seven exports.
add_library(tolva_test_engine_module MODULE ${PROJECT_SOURCE_DIR}/tests/support/modules/TolvaCef.cpp)
set_target_properties(tolva_test_engine_module PROPERTIES
    OUTPUT_NAME TolvaCef PREFIX "" SUFFIX ".so"
    CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/modules)
target_compile_options(tolva_test_engine_module PRIVATE ${TOLVA_NO_GNU_UNIQUE})
tolva_apply_warnings(tolva_test_engine_module)

function(tolva_test_use_modules target)
  add_dependencies(${target} tolva_test_dictionary tolva_test_rsrc_module tolva_test_load_probe TolvaLib
      tolva_test_unload_plugin tolva_test_unload_host tolva_test_engine_module)
  target_compile_definitions(${target} PRIVATE
      TOLVA_TEST_DICTIONARY_MODULE="$<TARGET_FILE:tolva_test_dictionary>"
      TOLVA_TEST_RSRC_MODULE="$<TARGET_FILE:tolva_test_rsrc_module>"
      TOLVA_TEST_LOAD_PROBE="$<TARGET_FILE:tolva_test_load_probe>"
      TOLVA_TEST_LIBRARY_FILE="$<TARGET_FILE:TolvaLib>"
      TOLVA_TEST_UNLOAD_PLUGIN="$<TARGET_FILE:tolva_test_unload_plugin>"
      TOLVA_TEST_UNLOAD_HOST="$<TARGET_FILE:tolva_test_unload_host>"
      TOLVA_TEST_ENGINE_MODULE="$<TARGET_FILE:tolva_test_engine_module>"
      TOLVA_TEST_RSRC_FOLDER="${PROJECT_SOURCE_DIR}/tests/support/modules/rsrc")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS} PkgConfig::LIBZIP)
endfunction()

# The test program's own failing operator new, for the suites that check
# that running out of memory stays inside the library.
function(tolva_test_use_failing_allocator target)
  target_link_libraries(${target} PRIVATE tolva_test_alloc)
endfunction()

# A run of the suite (or of the tests an optional gtest filter names) under a
# decimal-comma locale, named <label>.DecimalCommaLocale: number texts must
# not change.
function(tolva_test_decimal_comma_run target label)
  set(locale_env ${PROJECT_SOURCE_DIR}/tests/algorithm/NumericLocaleEnvironment.cpp)
  get_target_property(sources ${target} SOURCES)
  if(NOT locale_env IN_LIST sources)
    target_sources(${target} PRIVATE ${locale_env})
  endif()
  set(filter)
  if(ARGC GREATER 2)
    set(filter --gtest_filter=${ARGV2})
  endif()
  add_test(NAME ${label}.DecimalCommaLocale COMMAND ${target} ${filter})
  set_tests_properties(${label}.DecimalCommaLocale PROPERTIES
      LABELS ${label}
      ENVIRONMENT "TOLVA_TEST_NUMERIC_LOCALE=de_DE.UTF-8"
      SKIP_REGULAR_EXPRESSION "is not installed")
endfunction()

# For the presets and instance suites: a module whose resources hold factory
# presets ("Presets" 1000) and internal presets ("Presets" 1001).
add_library(tolva_presets_internal_module MODULE ${PROJECT_SOURCE_DIR}/tests/support/modules/TestModule.cpp)
set_target_properties(tolva_presets_internal_module PROPERTIES
    OUTPUT_NAME InternalPresets PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/presets_modules)
tolva_embed_resources(tolva_presets_internal_module ${PROJECT_SOURCE_DIR}/tests/presets/modules/rsrc VERSION "1.0.0.0")
tolva_apply_warnings(tolva_presets_internal_module)
