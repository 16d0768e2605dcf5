# The default page-table writers are run with their allocations refused in turn.
tolva_test_use_failing_allocator(${target})

# The automation tests once more under a decimal-comma locale, as in the
# shell's suite they came from: number texts must not change.
tolva_test_decimal_comma_run(${target} gui Automation*)
