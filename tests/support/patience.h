#pragma once
// How long a wait that ends as soon as its condition holds may take (QTRY_*_WITH_TIMEOUT), in
// milliseconds: minutes, for a machine many times slower or busier than the one at hand. No test
// passes by such a wait running out.
constexpr int kPatience = 5 * 60 * 1000;
