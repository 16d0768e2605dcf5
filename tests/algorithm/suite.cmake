# The whole algorithm suite once more under a decimal-comma locale: number
# texts must not change.
add_test(NAME algorithm.DecimalCommaLocale COMMAND ${target})
set_tests_properties(algorithm.DecimalCommaLocale PROPERTIES
    LABELS algorithm
    ENVIRONMENT "TOLVA_TEST_NUMERIC_LOCALE=de_DE.UTF-8"
    SKIP_REGULAR_EXPRESSION "is not installed")
