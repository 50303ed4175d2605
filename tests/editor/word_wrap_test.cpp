#include <gtest/gtest.h>

#include "editor/word_wrap.h"
