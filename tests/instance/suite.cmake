# The tests that came from the shell's suite once more under a decimal-comma
# locale, as there: number texts must not change.
target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/algorithm/NumericLocaleEnvironment.cpp)
add_test(NAME instance.DecimalCommaLocale COMMAND ${target} --gtest_filter=HostSelectors.*:PresetBrowser.*)
set_tests_properties(instance.DecimalCommaLocale PROPERTIES
    LABELS instance
    ENVIRONMENT "TOLVA_TEST_NUMERIC_LOCALE=de_DE.UTF-8"
    SKIP_REGULAR_EXPRESSION "is not installed")

# The module whose resources hold internal presets.
add_dependencies(${target} tolva_presets_internal_module)
target_compile_definitions(${target} PRIVATE
    TOLVA_PRESETS_INTERNAL_MODULE="$<TARGET_FILE:tolva_presets_internal_module>")
