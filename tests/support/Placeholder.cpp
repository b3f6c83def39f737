/*
 * Checks that the type name of std::string reads "string".
 */
#include <gtest/gtest.h>
#include "platform/engine/Delegate.h"
#include "platform/engine/TypeName.h"
TEST(Placeholder, Builds) { EXPECT_EQ(pellora::TypeName<std::string>(), "string"); }
