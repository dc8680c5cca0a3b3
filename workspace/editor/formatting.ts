// The formatting commands, a module fetched the first time one is used.
export { runCommand, type Asking, type FormatCommand } from './commands/formatCommands';
