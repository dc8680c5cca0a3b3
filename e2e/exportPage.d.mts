export function buildExportPage(folder: string): Promise<void>;
