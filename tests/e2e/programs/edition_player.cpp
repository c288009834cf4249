// The product's app on the test edition, for the end-to-end tests: the app's own options, and "--authority FILE",
// the root that its online connections trust.
#include "support/menus/edition/edition_launcher.h"

int main(int argc, char** argv) {
    return kvr::testing::LaunchEditionPlayer({argv, argv + argc});
}
