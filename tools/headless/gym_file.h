// The GYM log's file and message box for the tests and the tools: a standard file stream, and
// messages kept for the caller to read instead of a box that waits for a click.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Makes every following write fail (a full disk), or succeed again.
void headlessGymFailWrites(bool fail);
// The messages shown so far, each as "caption: text".
const std::vector<std::string>& headlessGymMessages();
void headlessGymClearMessages();
// Called while a message is up, as if the user were looking at the box; none by default.
void headlessGymOnMessage(std::function<void()> whileShown);
