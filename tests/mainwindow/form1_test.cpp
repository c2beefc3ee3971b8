#include <gtest/gtest.h>
TEST(Form1Test, Placeholder) {}
