// The command groups of quorvane-cli, one line each: QV_CLI_GROUP(Name) registers the group whose
// commands `void AddNameCommands(CommandTable&)` adds (defined in its own app/cli_<name>.cpp).
// No include guard: app/cli_commands.h and app/cli.cpp include it with their own QV_CLI_GROUP.
QV_CLI_GROUP(Format)
QV_CLI_GROUP(Engine)
QV_CLI_GROUP(Plan)
QV_CLI_GROUP(Workbook)
QV_CLI_GROUP(Route)
QV_CLI_GROUP(RouteTools)
QV_CLI_GROUP(Bridge)
QV_CLI_GROUP(EarthworkStructures)
QV_CLI_GROUP(EarthworkSubgrade)
QV_CLI_GROUP(Tools)
QV_CLI_GROUP(Crossing)
QV_CLI_GROUP(LandXml)
