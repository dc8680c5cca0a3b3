// Google's addresses and the web edition's OAuth client id: deployment values
// fixed when the workspace is built (VITE_GOOGLE_*), with Google's real hosts as
// defaults. A build without a client id still shows Drive but cannot connect.
const env = import.meta.env as Record<string, string | undefined>;

export const GOOGLE_API_ORIGIN = env.VITE_GOOGLE_API_ORIGIN || 'https://www.googleapis.com';
export const GOOGLE_IDENTITY_SCRIPT = env.VITE_GOOGLE_IDENTITY_SCRIPT || 'https://accounts.google.com/gsi/client';
export const GOOGLE_WEB_CLIENT_ID = env.VITE_GOOGLE_CLIENT_ID || '';

/** Only files the workspace made or opened: the mirror sees nothing else of the writer's Drive. */
export const DRIVE_SCOPE = 'https://www.googleapis.com/auth/drive.file';
