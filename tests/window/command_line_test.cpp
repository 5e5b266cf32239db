// The command line: which directory it picks, what it prints, and the real
// program's exit statuses and text, without any display.
#include "tests/window/window_test_support.h"

#include "window/app/command_line.h"

#include <QDir>
#include <QProcess>

#include <iterator>

namespace corvale::testing {
namespace {

// Puts the program name first, where a real argv[0] stands, so each test lists only the arguments
// that follow it.
QStringList Arguments(const QStringList& rest) {
    return QStringList{QStringLiteral("corvale-config")} + rest;
}

QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The directories an argument may name, relative ones taken from the
// current directory.
class CommandLine : public ::testing::Test {
protected:
    // Builds the scratch tree that the cases name: "server" holding a config file, an "empty"
    // directory, and "a-file", which is a plain file. The old current directory is saved before
    // switching into the scratch directory. Relative arguments such as "server" then resolve
    // there, and TearDown can go back.
    void SetUp() override {
        std::filesystem::create_directory(dir / "server");
        WriteFile(dir / "server" / kConfigFileName, "Port 22\r\n");
        std::filesystem::create_directory(dir / "empty");
        WriteFile(dir / "a-file", "");
        m_previous = QDir::currentPath();
        // A fatal assertion stops the test here, since with the old current directory every
        // relative case would resolve somewhere else.
        ASSERT_TRUE(QDir::setCurrent(Text(dir.path())));
    }
    // The current directory belongs to the whole process, so without this restore later tests
    // would start inside this fixture's scratch directory.
    void TearDown() override { QDir::setCurrent(m_previous); }

    // Parses a single argument and returns the chosen directory, adding a failure if the parser
    // refuses it. The program directory passed in only matters when no argument is given.
    std::filesystem::path Chosen(const QString& argument) {
        const CommandLineRequest request =
            ParseCommandLine(Arguments({argument}), "/the/program/directory/");
        // Streaming the error makes a refused case show the parser's own message in the failure.
        EXPECT_TRUE(request.edit) << request.error.toStdString();
        EXPECT_TRUE(request.error.isEmpty());
        return request.directory;
    }

    TempDir dir;

private:
    QString m_previous;
};

TEST_F(CommandLine, PicksTheDirectoryNamedOrTheOneHoldingTheFileNamed) {
    // The expectations are canonical paths. So the parser must resolve the scratch directory
    // fully, drop a trailing slash and collapse "..".
    const std::filesystem::path server = std::filesystem::canonical(dir / "server");
    const std::filesystem::path empty = std::filesystem::canonical(dir / "empty");
    EXPECT_EQ(Chosen(Text(server)), server);
    EXPECT_EQ(Chosen(Text(server) + "/"), server);
    EXPECT_EQ(Chosen(Text(server / kConfigFileName)), server);
    // The file need not exist yet: OK will create it.
    EXPECT_EQ(Chosen(Text(empty / kConfigFileName)), empty);
    EXPECT_EQ(Chosen("server"), server);
    // This argument is relative, goes through "..", and names a file. It resolves against the
    // current directory to the server directory itself.
    EXPECT_EQ(Chosen("./empty/../server/sshd2_config"), server);
    // A bare file name has the current directory, the scratch directory, as its directory.
    EXPECT_EQ(Chosen(QString::fromLatin1(kConfigFileName)), std::filesystem::canonical(dir.path()));

    // With no argument, the given program directory comes back exactly as passed, trailing slash
    // included, with no canonical form applied.
    const CommandLineRequest none = ParseCommandLine(Arguments({}), "/the/program/directory/");
    EXPECT_TRUE(none.edit);
    EXPECT_EQ(none.directory, "/the/program/directory/");
}

struct RefusedCase {
    const char* name;
    QStringList arguments;
    const char* said;  // a part of the one line on standard error
};

// GoogleTest calls this to print a parameter, so a failure names the case instead of dumping its
// fields.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

// Inherits the fixture so the refused cases run in the same scratch current directory that
// "server", "empty" and "a-file" refer to.
class RefusedCommandLine : public CommandLine, public ::testing::WithParamInterface<RefusedCase> {};

// Every refusal must leave edit off, give kExitUsage and print nothing on standard output. Its
// error must be one line, with no newline, starting with the program name.
TEST_P(RefusedCommandLine, SaysWhyOnOneLineAndExitsWithStatusTwo) {
    const RefusedCase& c = GetParam();
    const CommandLineRequest request = ParseCommandLine(Arguments(c.arguments), "/program/");
    EXPECT_FALSE(request.edit);
    EXPECT_EQ(request.exitStatus, kExitUsage);
    EXPECT_TRUE(request.output.isEmpty());
    EXPECT_TRUE(request.error.startsWith("corvale-config: ")) << request.error.toStdString();
    EXPECT_TRUE(request.error.contains(QString::fromLatin1(c.said))) << request.error.toStdString();
    EXPECT_FALSE(request.error.contains(QLatin1Char('\n'))) << request.error.toStdString();
}

// Each case gives its arguments and a fragment the error must contain. An unknown option is
// refused even beside a valid directory. Two names are counted as 2 arguments. A path whose parent
// is missing only has to mention "no-such-place".
const RefusedCase kRefused[] = {
    {"UnknownLongOption", {"--frobnicate"}, "unknown option '--frobnicate'"},
    {"UnknownShortOption", {"-x", "server"}, "unknown option '-x'"},
    {"TwoDirectories", {"server", "empty"}, "one DIRECTORY at most, but 2 arguments"},
    {"MissingDirectory", {"no-such-place"}, "no such directory: "},
    {"MissingDirectoryOfTheFile", {"no-such-place/sshd2_config"}, "no-such-place"},
    {"AFileThatIsNoDirectory", {"a-file"}, "not a directory: "},
};

// Each case's name becomes its test name, so names must stay unique and use only letters, digits
// or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedCommandLine, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// Help and version are answers, not edits: edit stays off, the status is 0, and the text goes to
// output, not to error.
TEST(CommandLineText, HelpNamesTheDirectoryAndTheOptionsVersionTheNumber) {
    const CommandLineRequest help = ParseCommandLine(Arguments({"--help"}), "/program/");
    EXPECT_FALSE(help.edit);
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_TRUE(help.error.isEmpty());
    EXPECT_TRUE(help.output.startsWith("Usage: corvale-config [DIRECTORY]\n"))
        << help.output.toStdString();
    for (const char* part : {"DIRECTORY  ", "--help", "--version", "sshd2_config"})
        EXPECT_TRUE(help.output.contains(QLatin1String(part))) << part;
    EXPECT_FALSE(help.output.contains("executable_name"));

    // Options win over a directory, whatever it is.
    const CommandLineRequest version =
        ParseCommandLine(Arguments({"no-such-place", "--version"}), "/program/");
    EXPECT_FALSE(version.edit);
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.output, "corvale-config 1.0.0\n");
}

// ----- the real program ------------------------------------------------------

struct ProgramRun {
    // Stays -1 when a run times out or ends abnormally; the no-display test uses this to tell that
    // case from an ordinary error exit.
    int status = -1;
    QString out;
    QString err;
};

// Runs a copy of the program in a scratch folder with no display at all.
ProgramRun RunProgram(const TempDir& bin, const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both display variables are removed and the xcb platform is forced, so there is no display to
    // connect to.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    // Running in the scratch folder means any file the program writes to its current directory
    // lands beside the copy, where the final entry counts catch it.
    program.setWorkingDirectory(Text(bin.path()));
    program.start(Text(bin / "corvale-config"), arguments);
    ProgramRun run;
    // A run that has not finished within 30 seconds, or that ends abnormally, returns with status
    // -1 and empty texts.
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = program.exitCode();
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

TEST(Program, AnswersHelpAndVersionAndRefusesAWrongCommandLineWithoutADisplay) {
    // The program is copied alone into an empty folder, so exactly one entry at the end shows that
    // no run wrote a file there.
    TempDir bin;
    std::filesystem::copy_file(CORVALE_PROGRAM_PATH, bin / "corvale-config");

    const ProgramRun help = RunProgram(bin, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("[DIRECTORY]")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--version"));
    EXPECT_EQ(help.err, "");

    const ProgramRun version = RunProgram(bin, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "corvale-config 1.0.0\n");
    EXPECT_EQ(version.err, "");

    // An unknown option gives exit status 2 and exactly this line on standard error, ending with a
    // pointer to --help.
    const ProgramRun unknown = RunProgram(bin, {"--colour"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err,
              "corvale-config: unknown option '--colour' (see corvale-config --help)\n");

    // An absolute missing path inside the scratch folder, so the message must repeat it in full
    // after "no such directory: ".
    const std::string missing = (bin / "no" / "such" / "place").string();
    const ProgramRun absent = RunProgram(bin, {QString::fromStdString(missing)});
    EXPECT_EQ(absent.status, 2);
    EXPECT_EQ(absent.out, "");
    EXPECT_EQ(absent.err.count(QLatin1Char('\n')), 1) << absent.err.toStdString();
    EXPECT_TRUE(absent.err.startsWith("corvale-config: no such directory: " +
                                      QString::fromStdString(missing)))
        << absent.err.toStdString();

    // None of them wrote anything beside the program.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bin.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// With no arguments, parsing asks for an edit. So without a display the program must end by itself
// with an error status and a single line.
TEST(Program, WithoutADisplayPrintsOneLineAndExitsWithAnError) {
    TempDir bin;
    std::filesystem::copy_file(CORVALE_PROGRAM_PATH, bin / "corvale-config");

    const ProgramRun run = RunProgram(bin, {});
    EXPECT_NE(run.status, -1) << "it did not end normally";
    EXPECT_NE(run.status, 0);
    // Trimming drops the final newline, so zero newlines left means the whole error is one line.
    const QString errors = run.err.trimmed();
    EXPECT_EQ(errors.count(QLatin1Char('\n')), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains("no display")) << errors.toStdString();
    // It wrote nothing beside itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bin.path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace corvale::testing
