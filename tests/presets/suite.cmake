# Allocation sweeps over block and preset copies.
tolva_test_use_failing_allocator(${target})
