#include <gtest/gtest.h>
TEST(GridTest, Placeholder) {}
