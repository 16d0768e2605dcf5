# The whole parameter suite once more under a decimal-comma locale: number
# texts must not change.
target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/algorithm/NumericLocaleEnvironment.cpp)
add_test(NAME params.DecimalCommaLocale COMMAND ${target})
set_tests_properties(params.DecimalCommaLocale PROPERTIES
    LABELS params
    ENVIRONMENT "TOLVA_TEST_NUMERIC_LOCALE=de_DE.UTF-8"
    SKIP_REGULAR_EXPRESSION "is not installed")
