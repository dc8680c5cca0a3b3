// What the publish tab of the book workspace shows: the export dialog, then the editorial-board guide.
import { BoardGuide } from './BoardGuide';
import { ExportDialog, type ExportDialogProps } from './ExportDialog';

export function PublishTab(props: ExportDialogProps & { codeHost?: string }) {
  const { codeHost, ...dialog } = props;
  return (
    <div className="publish-tab">
      <ExportDialog {...dialog} />
      <BoardGuide lang={props.lang} codeHost={codeHost} />
    </div>
  );
}
