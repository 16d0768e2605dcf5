# Allocation sweeps over block and preset copies.
tolva_test_use_failing_allocator(${target})

# Golden preset files.
target_compile_definitions(${target} PRIVATE TOLVA_PRESET_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/presets/data")

# The suite once more under a decimal-comma locale: preset number texts must not change.
target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/algorithm/NumericLocaleEnvironment.cpp)
add_test(NAME presets.DecimalCommaLocale COMMAND ${target} --gtest_filter=Preset*Format*:PresetFiles*)
set_tests_properties(presets.DecimalCommaLocale PROPERTIES
    LABELS presets
    ENVIRONMENT "TOLVA_TEST_NUMERIC_LOCALE=de_DE.UTF-8"
    SKIP_REGULAR_EXPRESSION "is not installed")

# A module whose resources hold factory presets ("Presets" 1000) and
# internal presets ("Presets" 1001).
add_library(tolva_presets_internal_module MODULE ${PROJECT_SOURCE_DIR}/tests/support/modules/TestModule.cpp)
set_target_properties(tolva_presets_internal_module PROPERTIES
    OUTPUT_NAME InternalPresets PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/presets_modules)
tolva_embed_resources(tolva_presets_internal_module ${PROJECT_SOURCE_DIR}/tests/presets/modules/rsrc VERSION "1.0.0.0")
tolva_apply_warnings(tolva_presets_internal_module)
add_dependencies(${target} tolva_presets_internal_module)
target_compile_definitions(${target} PRIVATE
    TOLVA_PRESETS_INTERNAL_MODULE="$<TARGET_FILE:tolva_presets_internal_module>")
