#pragma once

// The budgets of the commands, each figure timed interleaved with its floor
// (figure, floor, figure, floor...) so that each ratio is of a pair measured
// together, over rounds run one after the other: `quillmere_bench --budgets[=ROUNDS]`;
// `--portfolio-budgets[=ROUNDS]` runs the portfolio's alone, and
// `--save-probe[=TIMES]` times the 1,000-row Save alone.

namespace quillmere::bench {

// True for the argument that starts the budget rounds, or a load-memory child.
bool isBudgetsArgument(const char* argument);
// Runs what the argument asks for; returns the number of budgets missed in any round.
int runBudgets(const char* argument);

} // namespace quillmere::bench
