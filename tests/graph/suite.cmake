# The graph data is built with its allocations refused in turn.
tolva_test_use_failing_allocator(${target})
