# The default page-table writers are run with their allocations refused in turn.
tolva_test_use_failing_allocator(${target})

# The automation tests once more under a decimal-comma locale, as in the
# shell's suite they came from: number texts must not change.
target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/algorithm/NumericLocaleEnvironment.cpp)
add_test(NAME gui.DecimalCommaLocale COMMAND ${target} --gtest_filter=Automation*)
set_tests_properties(gui.DecimalCommaLocale PROPERTIES
    LABELS gui
    ENVIRONMENT "TOLVA_TEST_NUMERIC_LOCALE=de_DE.UTF-8"
    SKIP_REGULAR_EXPRESSION "is not installed")
