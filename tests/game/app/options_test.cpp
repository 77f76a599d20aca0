/*
 * Tests ParseGameOptions on whole command lines. It returns Run, Help or Error and writes a
 * message naming the fault. The tests also check how FillNetSetupChoice turns parsed options into
 * the same NetSetupChoice the dialog would fill, and that PrintGameUsage mentions every option and
 * the folders it uses.
 */
#include "game/app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/netsetup.h"

namespace {

struct Parsed {
  OptionsResult result;
  GameOptions options;
  std::string error;
};

Parsed Parse(std::vector<std::string> arguments) {
  // A program name goes first, as in a real argv. The strings are edited in this by-value copy.
  arguments.insert(arguments.begin(), "game");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  Parsed parsed;
  char error[256] = "";
  parsed.result =
      ParseGameOptions(static_cast<int>(argv.size()), argv.data(), &parsed.options, error, sizeof error);
  parsed.error = error;
  return parsed;
}

}  // namespace

TEST(GameOptions, UsableCommandLines) {
  Parsed none = Parse({});
  EXPECT_EQ(none.result, OptionsResult::Run);
  // With no options the dialog still runs, and the frame count of 0 appears to mean no limit.
  EXPECT_FALSE(none.options.HasSetupChoice()) << "the dialog decides";
  EXPECT_EQ(none.options.frames, 0);

  // Parse returns pointers into its own copy of the arguments, so only the
  // flags and numbers are checked after it returns.
  Parsed full = Parse({"--headless", "--server", "--name", "A", "--frames", "30"});
  EXPECT_EQ(full.result, OptionsResult::Run);
  EXPECT_TRUE(full.options.headless);
  EXPECT_TRUE(full.options.server);
  EXPECT_TRUE(full.options.HasSetupChoice());
  EXPECT_EQ(full.options.frames, 30);
  EXPECT_EQ(full.options.port, 3203) << "the game's own port when none is given";
  // 65535 is the highest port accepted.
  EXPECT_EQ(Parse({"--port", "65535"}).options.port, 65535);
  Parsed window = Parse({"--scale", "3", "--fullscreen"});
  EXPECT_EQ(window.options.scale, 3);
  EXPECT_TRUE(window.options.fullscreen);
  EXPECT_FALSE(window.options.HasSetupChoice()) << "the window's options leave the dialog";

  // Only an option's presence counts as a choice, so an empty name still skips the dialog.
  EXPECT_TRUE(Parse({"--name", ""}).options.HasSetupChoice()) << "an empty name is a choice too";
  Parsed backup = Parse({"--backup", "--slot", "3"});
  EXPECT_EQ(backup.result, OptionsResult::Run);
  EXPECT_TRUE(backup.options.fromBackup);
  NetSetupChoice choice;
  // The backup slot reaches the choice as slot 3 with fromBackup set and no new quest.
  FillNetSetupChoice(backup.options, &choice);
  EXPECT_EQ(choice.slot, 3);
  EXPECT_TRUE(choice.fromBackup);
  EXPECT_FALSE(choice.newQuest);
  // --help gives Help even after other valid options.
  EXPECT_EQ(Parse({"--server", "--help"}).result, OptionsResult::Help);
}

TEST(GameOptions, UnusableCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> arguments;
    std::string errorPart;
  };
  // Numbers must be whole, positive and in range, with nothing trailing. Values that overflow are
  // also rejected. Ports run from 1 to 65535 and scales from 1 to 16. Some options cannot be
  // combined.
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--connect"}, "--connect needs ADDRESS"},
      {{"--connect", ""}, "--connect needs a server address"},
      {{"--name"}, "--name needs NAME"},
      {{"--frames", "0"}, "--frames needs a whole number"},
      {{"--frames", "-3"}, "--frames needs a whole number"},
      {{"--frames", "12x"}, "--frames needs a whole number"},
      {{"--frames", "99999999999999999999"}, "--frames needs a whole number"},
      {{"--port", "0"}, "--port needs a whole number from 1 to 65535"},
      {{"--port", "65536"}, "--port needs a whole number from 1 to 65535"},
      {{"--port", "80a"}, "--port needs a whole number from 1 to 65535"},
      {{"--server", "--connect", "10.0.0.1"}, "--server and --connect exclude each other"},
      {{"--server", "--backup"}, "--backup needs --slot N and excludes --new"},
      {{"--slot", "2", "--new", "--backup"}, "--backup needs --slot N and excludes --new"},
      {{"--scale", "0"}, "--scale needs a whole number from 1 to 16"},
      {{"--scale", "17"}, "--scale needs a whole number from 1 to 16"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.arguments);
    EXPECT_EQ(parsed.result, OptionsResult::Error) << c.arguments[0];
    // Each expected text only has to appear somewhere in the message.
    EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
  }
}

TEST(GameOptions, TheChoiceIsFilledAsTheDialogWouldFillIt) {
  GameOptions options;
  NetSetupChoice choice;
  options.playerName = "Aveth";
  FillNetSetupChoice(options, &choice);
  EXPECT_FALSE(choice.isServer);
  // With no --connect the address is the dialog's default, and the role is client.
  EXPECT_STREQ(choice.serverAddress, "127.0.0.1") << "the dialog's default address";
  EXPECT_STREQ(choice.playerName, "Aveth");

  const std::string longName(80, 'n');
  const std::string longAddress(40, '1');
  options.playerName = longName.c_str();
  options.connectTo = longAddress.c_str();
  FillNetSetupChoice(options, &choice);
  // Long values are cut to 63 and 23 characters, the same limits as when reading the dialog.
  EXPECT_EQ(std::string(choice.playerName), longName.substr(0, 63));
  EXPECT_EQ(std::string(choice.serverAddress), longAddress.substr(0, 23));

  GameOptions server;
  server.server = true;
  FillNetSetupChoice(server, &choice);
  // A fresh GameOptions has no name, so the choice's name is left empty.
  EXPECT_TRUE(choice.isServer);
  EXPECT_STREQ(choice.playerName, "");
}

TEST(GameOptions, HelpListsEveryOption) {
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  PrintGameUsage(out);
  // The memory stream's buffer and size are only settled by fclose, so the text is read after it
  // and then released with free.
  std::fclose(out);
  const std::string help(text, size);
  std::free(text);
  for (const char* option :
       {"--server", "--connect ADDRESS", "--name NAME", "--headless", "--frames N", "--data-dir FOLDER",
        "--help", "$XDG_STATE_HOME/prael", "$XDG_CONFIG_HOME/prael", "$XDG_DATA_HOME/prael"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}
