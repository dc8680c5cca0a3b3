// What each chapter of a template has to do, keyed by its Turkish title. One guide
// serves every template that uses the same title.
import type { Pair } from './catalogue';

export const GUIDES: Readonly<Record<string, Pair>> = {
  'Çağrı': [
    'Yolcunun olağan hayatı bir dertle sarsılır. Okur burada onun neyi kaybetmekten korktuğunu ya da neye ulaşmak istediğini kavramalı. Derdi söyleme, göster: bir eksiklik, bir haber, bir yara.',
    "The wayfarer's ordinary life is shaken by a need. Here the reader should grasp what they fear losing or long to reach. Do not state the need; show it: a lack, a piece of news, a wound.",
  ],
  'Kılavuz': [
    'Yolcuya yolu gösteren biri ya da bir şey çıkar: bir insan, bir kitap, bir hatıra. Kılavuz cevabı vermez; yolcunun kendi sorusunu duymasını sağlar.',
    'Someone or something appears to show the wayfarer the way: a person, a book, a memory. The guide does not hand over the answer; it helps the wayfarer hear their own question.',
  ],
  'Eşik': [
    'Yolcu geri dönüşü olmayan bir karar verir ve tanıdık dünyadan çıkar. Bölümü arkada kapanan bir kapının sesiyle bitir.',
    'The wayfarer makes a choice there is no going back from and leaves the familiar world. End the chapter with the sound of a door closing behind them.',
  ],
  'Sınav': [
    'Yol zorlaşır; her engel yolcunun derdini biraz daha keskinleştirir. Onu kolay bir çıkışla kurtarma, bedel ödet.',
    "The road grows hard; every obstacle sharpens the wayfarer's need. Do not rescue them with an easy way out; make them pay a price.",
  ],
  'Uyanış': [
    'Yolcu kendisi ya da derdi hakkında yeni bir şey görür. Bu farkındalığı açıklamayla değil, bir eylem ya da imgeyle göster.',
    'The wayfarer sees something new about themselves or their need. Show the realisation through an action or an image, not an explanation.',
  ],
  'Ödül': [
    'Yolcu aradığını bulur, ama bulduğu çoğu zaman umduğu şey değildir. Kazancın yanına kaybı da yaz.',
    'The wayfarer finds what they were looking for, though rarely what they expected. Write the loss beside the gain.',
  ],
  'Dönüş': [
    'Yolcu ocağına değişmiş olarak döner. İlk bölümden bir ayrıntıyı geri getir ve şimdi nasıl göründüğünü göster.',
    'The wayfarer comes home changed. Bring back a detail from the first chapter and show how it looks now.',
  ],
  'Olağan dünya': [
    'Kahramanı alışık olduğu hayatın içinde tanıt: ne istiyor, neyi eksik? Okurun ona bağlanmasını sağlayacak tek bir sahne yeter.',
    'Introduce the protagonist in the life they are used to: what do they want, what is missing? One scene that makes the reader care is enough.',
  ],
  'Tetikleyici olay': [
    'Kahramanın dengesini bozan olay burada yaşanır. Bu bölümden sonra hiçbir şey eskisi gibi kalamamalı.',
    "The event that upsets the protagonist's balance happens here. After this chapter nothing can stay as it was.",
  ],
  'Artan engeller': [
    'Kahraman hedefine yürür, engeller büyür. Her sahne durumu bir öncekinden biraz daha kötü bırakmalı.',
    'The protagonist moves towards the goal and the obstacles grow. Every scene should leave things a little worse than the one before.',
  ],
  'Orta nokta': [
    'Hikâyenin yönü değişir: bir sır açığa çıkar ya da kahraman tepki vermeyi bırakıp harekete geçer. Okur artık neyin tehlikede olduğunu tam olarak bilmeli.',
    'The story turns: a secret comes out, or the protagonist stops reacting and starts to act. The reader should now know exactly what is at stake.',
  ],
  'Kriz': [
    'Her şeyin kaybedilmiş göründüğü an. Kahraman en zor seçimle yüz yüze gelir ve seçimini burada yapar.',
    'The moment when all seems lost. The protagonist faces the hardest choice and makes it here.',
  ],
  'Doruk': [
    'Çatışma en yüksek noktasına varır. Kahraman yol boyunca öğrendiği her şeyi kullanarak karşı güçle doğrudan yüzleşir.',
    'The conflict reaches its peak. The protagonist faces the opposing force head on, using everything learned along the way.',
  ],
  'Sonuç': [
    'Açık kalan soruları kapat ve okura neyin değiştiğini göster. Yeni bir şey ekleme; başladığın yere dön ve şimdi neyin farklı olduğunu söyle.',
    'Close the open questions and show the reader what has changed. Add nothing new; return to where you began and say what is different now.',
  ],
  'Açılış': [
    'İlk cümleyle bir merak uyandır. Okur kimin, nerede ve neyin peşinde olduğunu ya da metnin neyi soracağını hemen sezmeli.',
    'Raise a question with the first sentence. The reader should sense at once who is where and after what, or what the piece will ask.',
  ],
  'Yükseliş': [
    'Gerilimi adım adım artır. Her sahne yeni bir bilgi ya da yeni bir engel getirmeli.',
    'Raise the tension step by step. Every scene should bring new information or a new obstacle.',
  ],
  'Dönüm noktası': [
    'Karakterin yolunu değiştiren an. Buradan sonra geri dönüş olmadığını okur hissetmeli.',
    "The moment that changes the character's course. The reader should feel there is no way back from here.",
  ],
  'Çatışma': [
    'Karşıt istekler açıkça çarpışır. Karakterin neyi kaybetmeyi göze aldığını göster.',
    'Opposing wants collide in the open. Show what the character is willing to lose.',
  ],
  'Kapanış': [
    'Son imgeyi özenle seç; okurun aklında kalacak olan odur. Her şeyi açıklama, bir soru bırakmaktan korkma.',
    'Choose the last image with care; it is what the reader keeps. Do not explain everything, and do not be afraid to leave a question open.',
  ],
  'Başlık': [
    'Başlığı bu satıra, metni altına yaz. İlk cümle okuru içeri çekmeli; metni tek bir an ya da tek bir fikir üzerine kur.',
    'Write the title on this line and the text below it. The first sentence should pull the reader in; build the piece on a single moment or idea.',
  ],
  'Şiir': [
    'Şiirin adını bu satıra yaz. Her dizeyi sesli oku ve gereksiz her sözcüğü at.',
    "Write the poem's title on this line. Read every line aloud and cut each word you do not need.",
  ],
  'Düşünce': [
    'Ana fikri somut bir gözlemle aç ve adım adım geliştir. Her paragraf bir öncekinden bir adım öteye gitmeli.',
    'Open the main idea with a concrete observation and develop it step by step. Every paragraph should go one step beyond the last.',
  ],
  'Karşı görüş': [
    'Düşüncene yöneltilebilecek en güçlü itirazı dürüstçe yaz. Sonra ona cevap ver ya da fikrini nasıl değiştirdiğini göster.',
    'Write the strongest objection to your thought, honestly. Then answer it, or show how it changes your view.',
  ],
  'Önsöz': [
    'Okura bu kitabın neden yazıldığını ve kime seslendiğini anlat. Kısa tut; asıl söz kitabın içinde.',
    'Tell the reader why this book was written and whom it speaks to. Keep it short; the real words are inside.',
  ],
  'Birinci deneme': [
    'Her deneme tek başına ayakta durmalı, ama kitabın ortak sorusuna da cevap vermeli. Başlığı en son seç.',
    "Each essay should stand alone yet answer the book's shared question. Choose the title last.",
  ],
  'İlk anılar': [
    'Çocukluğundan en canlı anını duyularla yaz: bir koku, bir ses, bir oda. O çocuğun gözünden bak; bugünün yorumunu sonraya bırak.',
    "Write your most vivid childhood memory through the senses: a smell, a sound, a room. Look through that child's eyes and save today's reading for later.",
  ],
  'Yollar': [
    'Gençlikte tuttuğun ve tutmadığın yolları anlat. Seni sen yapan insanları ve kararları sahne sahne göster.',
    'Tell of the roads you took in your youth and the ones you did not. Show the people and choices that made you, scene by scene.',
  ],
  'Karar anı': [
    'Hayatının yönünü değiştiren anı yavaşlatarak yaz. O gün neyi biliyordun, neyi bilmiyordun?',
    'Slow down and write the moment that changed the course of your life. What did you know that day, and what did you not?',
  ],
  'Geriye bakınca': [
    'Bugünden geriye bak: ne değişti, ne aynı kaldı? Öğüt verme; okurun kendi sonucunu çıkarmasına izin ver.',
    'Look back from today: what changed and what stayed the same? Do not preach; let the reader draw their own conclusion.',
  ],
  'Giriş': [
    'Okurun sorusunu ya da çalışmanın konusunu ortaya koy ve neden önemli olduğunu söyle. Bölüm bittiğinde okur bu metnin ona ne vereceğini bilmeli.',
    "Set out the reader's question or the subject of the work and say why it matters. By the end of the chapter the reader should know what the work will give them.",
  ],
  'Sorun': [
    'Okurun yaşadığı sorunu onun kendi sözcükleriyle tarif et. Nedenlerini göster, ama çözümü henüz verme.',
    "Describe the reader's problem in their own words. Show its causes, but do not give the solution yet.",
  ],
  'Yöntem': [
    'Yaklaşımını adım adım açıkla ve her adımın neden gerektiğini söyle. Akademik bir metinde başkasının tekrarlayabileceği kadar ayrıntı ver.',
    'Explain your approach step by step and say why each step is needed. In academic work, give enough detail for someone else to repeat it.',
  ],
  'Uygulama': [
    'Yöntemi gerçek bir örnek üzerinde uygula. Okurun hemen deneyebileceği bir alıştırma ya da kontrol listesi ekle.',
    'Apply the method to a real example. Add an exercise or a checklist the reader can try right away.',
  ],
  'Bu kitap nasıl kullanılır': [
    'Kitabın yapısını, ünitelerin düzenini ve kullanılan simgeleri kısaca tanıt. Öğrenci de öğretmen de kitabı nasıl kullanacağını tek sayfada anlamalı.',
    'Briefly present the structure of the book, the order of the units and any symbols used. Student and teacher alike should grasp on one page how to use the book.',
  ],
  'Kazanımlar': [
    'Öğrencinin ünite sonunda neler yapabileceğini eylem bildiren fiillerle sırala. Her kazanım ölçülebilir olmalı.',
    'List what the student will be able to do at the end of the unit, using verbs of action. Every outcome should be measurable.',
  ],
  'Konu anlatımı': [
    'Konuyu bilinenden bilinmeyene, basitten karmaşığa doğru anlat. Kısa paragraflar, açık tanımlar ve ara başlıklar kullan.',
    'Teach the topic from the known to the unknown, from the simple to the complex. Use short paragraphs, clear definitions and subheadings.',
  ],
  'Örnekler ve etkinlikler': [
    'Her kavram için çözümlü bir örnek ve öğrencinin kendi başına yapacağı bir etkinlik ver. Her etkinliği bir kazanıma bağla.',
    'Give a worked example for every concept and an activity the student does alone. Tie each activity to an outcome.',
  ],
  'Değerlendirme': [
    'Kazanımları ölçen soruları kolaydan zora sırala. Her sorunun hangi kazanımı ölçtüğünü bil.',
    'Order the questions that test the outcomes from easy to hard. Know which outcome each question measures.',
  ],
  'Sözlük': [
    'Kitapta geçen terimleri alfabetik sırayla, her birini tek cümlelik bir tanımla ver.',
    "List the book's terms in alphabetical order, each with a one-sentence definition.",
  ],
  'Cevap anahtarı': [
    'Değerlendirme sorularının cevaplarını ünite ünite ver. Açık uçlu sorular için beklenen cevabın ana noktalarını yaz.',
    'Give the answers to the assessment questions unit by unit. For open questions, write the main points of the expected answer.',
  ],
  'Özet': [
    'Çalışmanın amacını, yöntemini, temel bulgusunu ve sonucunu 150–250 sözcükte anlat. Özeti en son yaz.',
    "State the study's aim, method, main finding and conclusion in 150–250 words. Write the abstract last.",
  ],
  'Kuramsal çerçeve': [
    'Çalışmanın dayandığı kavramları ve önceki araştırmaları tartış. Alandaki boşluğu göster ve bu çalışmanın oraya nasıl yerleştiğini söyle.',
    'Discuss the concepts and earlier research the work rests on. Show the gap in the field and where this study fits into it.',
  ],
  'Bulgular': [
    'Bulguları yorum katmadan, araştırma sorularının sırasıyla sun. Her tabloya ve şekle metinde gönderme yap.',
    'Present the findings without interpretation, in the order of the research questions. Refer to every table and figure in the text.',
  ],
  'Tartışma': [
    'Bulguların ne anlama geldiğini yorumla ve önceki çalışmalarla karşılaştır. Çalışmanın sınırlılıklarını dürüstçe belirt.',
    'Interpret what the findings mean and compare them with earlier work. State the limitations of the study honestly.',
  ],
  'Kaynakça': [
    'Metinde atıf yaptığın her kaynağı seçtiğin atıf biçimine uygun ve eksiksiz yaz. Atıf yapmadığın kaynağı ekleme.',
    'List every source cited in the text, complete and in your chosen citation style. Add nothing you have not cited.',
  ],
  'Birinci bölüm': [
    'Bu bölüme tek bir soru ver. Soruyu başta koy ve bölümü kısa bir değerlendirmeyle kapat.',
    'Give this chapter a single question. State it at the start and close with a short assessment.',
  ],
  'Ekler': [
    'Ana metni ağırlaştıracak belgeleri, ham verileri ve anket formlarını buraya koy. Her eke metnin içinde gönderme yap.',
    'Put here the documents, raw data and questionnaires that would weigh down the main text. Refer to every appendix from the text.',
  ],
  'Sayfa': [
    'Her açılımda bir an ve bir cümle. Sözcükleri kısa tut; resmin anlatacağını tekrarlama.',
    'One moment and one sentence per spread. Keep the words short; do not repeat what the picture will tell.',
  ],
  'Sahne': [
    'Kim burada, nerede, ne istiyor? Sahne bir değişimle bitmeli. Diyalog, karakterin söylediğiyle istediği arasındaki farkı göstermeli.',
    'Who is here, where, and what do they want? A scene should end with a change. Dialogue should show the gap between what a character says and what they want.',
  ],
};

/** The guide for a Turkish chapter title; numbered and ordinal titles share one guide. */
export function guideFor(title: string): Pair | undefined {
  if (Object.prototype.hasOwnProperty.call(GUIDES, title)) return GUIDES[title];
  if (title.endsWith('deneme')) return GUIDES['Birinci deneme'];
  if (/^Sahne \d+$/u.test(title)) return GUIDES['Sahne'];
  if (/^Sayfa \d+$/u.test(title)) return GUIDES['Sayfa'];
  if (title.endsWith('bölüm')) return GUIDES['Birinci bölüm'];
  return undefined;
}
